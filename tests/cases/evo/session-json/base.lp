a.
b :- a.
