rej_P0_R0 :- -a_P1.
a_P0 :- not rej_P0_R0.
b_P1 :- .
-a_P1 :- b_P1.
c :- b_P1, ==(x,x), !=(x,y).
