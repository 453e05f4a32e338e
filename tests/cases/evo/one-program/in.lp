p(X) :- q(X), not r(X).
q(a).
-r(b) :- q(b).
:- p(c).
