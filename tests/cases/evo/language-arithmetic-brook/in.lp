p(Z) :- q(X, Y), Z = X - Y.
r(Z) :- q(X, Y), Z = X / Y.
