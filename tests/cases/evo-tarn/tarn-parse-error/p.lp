a.
b :- c
d.
