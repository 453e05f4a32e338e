p(X) :- q(X), X < 2.
