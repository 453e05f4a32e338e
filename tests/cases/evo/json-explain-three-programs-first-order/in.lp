{ p(X) :- q(X, Y), not r(Y). q(a, b). }
{ -p(a) :- s. r(Z) :- t(Z, _). }
{ s. -q(X, Y) :- t(X, Y), Y > 2. t(c, 3). }
