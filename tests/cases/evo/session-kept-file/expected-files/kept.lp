rej_P0_R0 :- -a_P1.
a_P0 :- not rej_P0_R0.
rej_P0_R1 :- a, -b_P1.
b_P0 :- a, not rej_P0_R1.
rej_P1_R0 :- c, a_P2.
-a_P1 :- c, not rej_P1_R0.
c_P2 :- .
a_P1 :- a_P2.
-a_P1 :- -a_P2.
a_P0 :- a_P1.
-a_P0 :- -a_P1.
a :- a_P0.
-a :- -a_P0.
b_P1 :- b_P2.
-b_P1 :- -b_P2.
b_P0 :- b_P1.
-b_P0 :- -b_P1.
b :- b_P0.
-b :- -b_P0.
c_P1 :- c_P2.
-c_P1 :- -c_P2.
c_P0 :- c_P1.
-c_P0 :- -c_P1.
c :- c_P0.
-c :- -c_P0.
