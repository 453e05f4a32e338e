a_P0 :- .
a :- a_P0.
-a :- -a_P0.
