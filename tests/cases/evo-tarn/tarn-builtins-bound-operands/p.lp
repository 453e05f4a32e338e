n(2). n(3). n(a).
sum(Z) :- n(X), n(Y), Z = X + Y, X < Y.
prod(Z) :- n(X), *(X,X,Z).
