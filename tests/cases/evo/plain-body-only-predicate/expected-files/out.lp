rej_P0_R0 :- q, -p_P1, not r.
p_P0 :- q, not r, not rej_P0_R0.
-p_P1 :- .
p_P0 :- p_P1.
-p_P0 :- -p_P1.
p :- p_P0.
-p :- -p_P0.
q_P0 :- q_P1.
-q_P0 :- -q_P1.
q :- q_P0.
-q :- -q_P0.
r_P0 :- r_P1.
-r_P0 :- -r_P1.
r :- r_P0.
-r :- -r_P0.
