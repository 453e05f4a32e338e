rej_P0_R0 :- -p_P1.
p_P0_1 :- not rej_P0_R0.
rej_P0_R1 :- -p_P0_P1.
p_P0_P0 :- not rej_P0_R1.
rej_P0_R2 :- -p_P0_0_P1.
p_P0_0_P0 :- not rej_P0_R2.
rej_P0_R3 :- -is_true_P1.
is_true_P0 :- not rej_P0_R3.
rej_P0_R4 :- -ok_P1.
ok_P0 :- not rej_P0_R4.
-p_P1 :- ok.
is_true_P0 :- is_true_P1.
-is_true_P0 :- -is_true_P1.
is_true :- is_true_P0.
-is_true :- -is_true_P0.
ok_P0 :- ok_P1.
-ok_P0 :- -ok_P1.
ok :- ok_P0.
-ok :- -ok_P0.
p_P0_1 :- p_P1.
-p_P0_1 :- -p_P1.
p :- p_P0_1.
-p :- -p_P0_1.
p_P0_P0 :- p_P0_P1.
-p_P0_P0 :- -p_P0_P1.
p_P0 :- p_P0_P0.
-p_P0 :- -p_P0_P0.
p_P0_0_P0 :- p_P0_0_P1.
-p_P0_0_P0 :- -p_P0_0_P1.
p_P0_0 :- p_P0_0_P0.
-p_P0_0 :- -p_P0_0_P0.
is_true_0 :- .
ok_0 :- not rej_P0_R0.
mrej_P0_R0 :- is_true_0.
:- rej_P0_R0, not mrej_P0_R0.
:- rej_P0_R1, not mrej_P0_R1.
:- rej_P0_R2, not mrej_P0_R2.
:- rej_P0_R3, not mrej_P0_R3.
:- rej_P0_R4, not mrej_P0_R4.
:- not ok_0.
