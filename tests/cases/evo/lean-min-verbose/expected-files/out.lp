fact_P0_R0(a).
fact_P0_R0(b).
q(X0) :- p(X0).
rej_P0_R0(X0) :- fact_P0_R0(X0), -p(X0).
p(X0) :- fact_P0_R0(X0), not rej_P0_R0(X0).
-p(X0) :- r(X0), not s.
r(a).
s :- not t.
t :- not s.
is_true :- .
