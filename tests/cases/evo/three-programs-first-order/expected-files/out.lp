rej_P0_R0(X0,X1) :- q(X0,X1), -p_P1(X0), not r(X1).
p_P0(X0) :- q(X0,X1), not r(X1), not rej_P0_R0(X0,X1).
rej_P0_R1 :- -q_P1(a,b).
q_P0(a,b) :- not rej_P0_R1.
rej_P1_R0 :- s, p_P2(a).
-p_P1(a) :- s, not rej_P1_R0.
rej_P1_R1(X0,X1) :- t(X0,X1), -r_P2(X0).
r_P1(X0) :- t(X0,X1), not rej_P1_R1(X0,X1).
s_P2 :- .
-q_P2(X0,X1) :- t(X0,X1), >(X1,2).
t_P2(c,3) :- .
p_P1(X0) :- p_P2(X0).
-p_P1(X0) :- -p_P2(X0).
p_P0(X0) :- p_P1(X0).
-p_P0(X0) :- -p_P1(X0).
p(X0) :- p_P0(X0).
-p(X0) :- -p_P0(X0).
q_P1(X0,X1) :- q_P2(X0,X1).
-q_P1(X0,X1) :- -q_P2(X0,X1).
q_P0(X0,X1) :- q_P1(X0,X1).
-q_P0(X0,X1) :- -q_P1(X0,X1).
q(X0,X1) :- q_P0(X0,X1).
-q(X0,X1) :- -q_P0(X0,X1).
r_P1(X0) :- r_P2(X0).
-r_P1(X0) :- -r_P2(X0).
r_P0(X0) :- r_P1(X0).
-r_P0(X0) :- -r_P1(X0).
r(X0) :- r_P0(X0).
-r(X0) :- -r_P0(X0).
s_P1 :- s_P2.
-s_P1 :- -s_P2.
s_P0 :- s_P1.
-s_P0 :- -s_P1.
s :- s_P0.
-s :- -s_P0.
t_P1(X0,X1) :- t_P2(X0,X1).
-t_P1(X0,X1) :- -t_P2(X0,X1).
t_P0(X0,X1) :- t_P1(X0,X1).
-t_P0(X0,X1) :- -t_P1(X0,X1).
t(X0,X1) :- t_P0(X0,X1).
-t(X0,X1) :- -t_P0(X0,X1).
