rej_P0_R0 :- -a_P1.
a_P0 :- not rej_P0_R0.
b_P1 :- .
-a_P1 :- b.
==(X0,X0) :- b.
