{ p(X) :- not r(Y), q(X, Y), not s(X), t(X). q(a,b). t(a). }
{ -p(a). }
