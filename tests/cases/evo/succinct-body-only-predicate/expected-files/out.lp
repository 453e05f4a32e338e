rej_P0_R0 :- q, -p_P1, not r.
p_P0 :- q, not r, not rej_P0_R0.
-p_P1 :- .
p_P0 :- p_P1.
-p_P0 :- -p_P1.
p :- p_P0.
-p :- -p_P0.
