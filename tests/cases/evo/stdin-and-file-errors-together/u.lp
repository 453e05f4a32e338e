p(X) :- not q.
