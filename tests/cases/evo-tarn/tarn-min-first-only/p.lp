% For each X: the old facts a(X), b(X); newer, a choice of c(X) (rejects
% a(X), and b(X) too with f(X)) or e(X) (rejects b(X)), and a free choice of
% f(X) or g(X). The rejection predicates have names clingo cannot read as
% they stand.
d(1). d(2).
a(X) :- d(X), not Rej_a(X).
b(X) :- d(X), not "rej b"(X).
Rej_a(X) :- -a(X).
"rej b"(X) :- -b(X).
-a(X) :- c(X).
-b(X) :- e(X).
-b(X) :- c(X), f(X).
c(X) :- d(X), not e(X).
e(X) :- d(X), not c(X).
f(X) :- d(X), not g(X).
g(X) :- d(X), not f(X).
