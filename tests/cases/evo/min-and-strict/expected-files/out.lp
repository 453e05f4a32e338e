rej_P0_R0(X0) :- b(X0), -a_P1(X0).
a_P0(X0) :- b(X0), not rej_P0_R0(X0).
rej_P0_R1 :- -b_P1(1).
b_P0(1) :- not rej_P0_R1.
-a_P1(1) :- is_true.
a_P0(X0) :- a_P1(X0).
-a_P0(X0) :- -a_P1(X0).
a(X0) :- a_P0(X0).
-a(X0) :- -a_P0(X0).
b_P0(X0) :- b_P1(X0).
-b_P0(X0) :- -b_P1(X0).
b(X0) :- b_P0(X0).
-b(X0) :- -b_P0(X0).
is_true :- .
