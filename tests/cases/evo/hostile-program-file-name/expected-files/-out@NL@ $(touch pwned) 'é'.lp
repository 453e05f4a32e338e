rej_P0_R0 :- -a_P1.
a_P0 :- not rej_P0_R0.
-a_P1 :- not b.
a_P0 :- a_P1.
-a_P0 :- -a_P1.
a :- a_P0.
-a :- -a_P0.
is_true :- .
