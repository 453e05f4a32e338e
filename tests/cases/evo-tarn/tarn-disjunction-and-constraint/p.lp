a v b v c.
:- c.
d :- a.
