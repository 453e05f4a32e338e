% A first-order update sequence with built-ins. Evaluate with an integer
% range for the solver, for example -o=-N=10.
{
  reachable(X) :- start(X).
  reachable(Y) :- reachable(X), edge(X, Y).
  start(a).
  edge(a, b).  edge(b, c).  edge(c, d).
  distance(a, 0).
  distance(Y, E) :- distance(X, D), edge(X, Y), E = D + 1.
}
{
  % the edge from c to d is gone
  -edge(c, d).
  far(X) :- distance(X, D), D > 1.
}
