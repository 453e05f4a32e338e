rej_P0_R0 :- q_P1.
-q_P0 :- not rej_P0_R0.
x_P1 :- .
-q_P0 :- -q_P1.
q_P0 :- q_P1.
-q :- -q_P0.
q :- q_P0.
q_P0 :- q_P1.
-q_P0 :- -q_P1.
q :- q_P0.
-q :- -q_P0.
x_P0 :- x_P1.
-x_P0 :- -x_P1.
x :- x_P0.
-x :- -x_P0.
