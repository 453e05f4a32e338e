p(X) :- q(X), X < 2, #int(Y), #succ(X, Y), Z = X + Y, *(X, Y, Z), X <> Z, X == X, X >= 0, X <= 9.
