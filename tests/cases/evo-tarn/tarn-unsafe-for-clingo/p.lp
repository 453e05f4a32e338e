a.
p(X) :- not q(X).
