rej_P0_R0 :- -f0_P1(c0).
f0_P0(c0) :- not rej_P0_R0.
rej_P0_R1 :- -f0_P1(c1000).
f0_P0(c1000) :- not rej_P0_R1.
rej_P0_R2 :- -f1_P1(c1).
f1_P0(c1) :- not rej_P0_R2.
-f0_P1(c0) :- g.
g_P1 :- .
f0_P0(X0) :- f0_P1(X0).
-f0_P0(X0) :- -f0_P1(X0).
f0(X0) :- f0_P0(X0).
-f0(X0) :- -f0_P0(X0).
f1_P0(X0) :- f1_P1(X0).
-f1_P0(X0) :- -f1_P1(X0).
f1(X0) :- f1_P0(X0).
-f1(X0) :- -f1_P0(X0).
g_P0 :- g_P1.
-g_P0 :- -g_P1.
g :- g_P0.
-g :- -g_P0.
