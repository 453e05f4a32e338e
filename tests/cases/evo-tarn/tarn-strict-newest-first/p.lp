% { a. }  { b. }  { x :- not y.  y :- not x.  -a :- x.  -b :- y. }
rej_P0_R0 :- -a.
rej_P1_R0 :- -b.
a :- not rej_P0_R0.
b :- not rej_P1_R0.
x :- not y.
y :- not x.
-a :- x.
-b :- y.
