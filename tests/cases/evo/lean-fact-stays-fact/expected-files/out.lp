fact_P0_R0(c0).
f0(c1000).
f1(c1).
f0(X0) :- fact_P0_R0(X0), not -f0(X0).
-f0(c0) :- g.
g.
