n(X) :- #int(X), X < 3.
s(X,Y) :- #succ(X,Y), X >= 2.
sum(Z) :- +(X,Y,Z), X == 1, Y == 3.
prod(Z) :- n(X), n(Y), Z = X * Y, Z > 3.
big(Z) :- n(X), Z = X + 3.
ne :- n(X), n(Y), X <> Y, !=(Y,0), <=(X,0), >(Y,1).
