p_P0(X0) :- q(X0), not r(X0).
q_P0(a) :- .
-r_P0(b) :- q(b).
-r(X0) :- -r_P0(X0).
r(X0) :- r_P0(X0).
p(X0) :- p_P0(X0).
-p(X0) :- -p_P0(X0).
q(X0) :- q_P0(X0).
-q(X0) :- -q_P0(X0).
r(X0) :- r_P0(X0).
-r(X0) :- -r_P0(X0).
:- p(c).
