rej_P0_R0 :- -a_P1.
a_P0 :- not rej_P0_R0.
rej_P0_R1 :- -b_P1.
b_P0 :- not rej_P0_R1.
x_P1 :- not y.
y_P1 :- not x.
-a_P1 :- x.
-b_P1 :- x.
-a_P1 :- y.
a_P0 :- a_P1.
-a_P0 :- -a_P1.
a :- a_P0.
-a :- -a_P0.
b_P0 :- b_P1.
-b_P0 :- -b_P1.
b :- b_P0.
-b :- -b_P0.
x_P0 :- x_P1.
-x_P0 :- -x_P1.
x :- x_P0.
-x :- -x_P0.
y_P0 :- y_P1.
-y_P0 :- -y_P1.
y :- y_P0.
-y :- -y_P0.
is_true :- .
