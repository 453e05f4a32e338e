rej_P0_R0 :- -f0_P1(c0).
f0_P0(c0) :- not rej_P0_R0.
f0(c1000).
f1(c1).
-f0_P1(c0) :- g.
g.
-f0_P0(X0) :- -f0_P1(X0).
-f0(X0) :- -f0_P0(X0).
f0(X0) :- f0_P0(X0).
