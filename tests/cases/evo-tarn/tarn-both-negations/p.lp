a :- not b.
b :- not a.
-c :- a.
d :- -c.
