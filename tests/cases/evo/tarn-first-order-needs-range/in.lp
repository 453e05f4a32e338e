p(X) :- #int(X), X < 2.
