rej_P0_R0 :- -p_P1(a).
p_P0(a) :- not rej_P0_R0.
rej_P0_R1 :- -p_P1(b).
p_P0(b) :- not rej_P0_R1.
q(X0) :- p(X0).
-p_P1(X0) :- r(X0), not s.
r(a).
s :- not t.
t :- not s.
-p_P0(X0) :- -p_P1(X0).
-p(X0) :- -p_P0(X0).
p(X0) :- p_P0(X0).
is_true :- .
