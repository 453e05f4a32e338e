% "/" rounds towards zero, as in clingo; a division by zero makes the
% instance false, and so does a name as an operand.
{ n(7). n(-7). n(2). n(0). n(a).
  q(X, Y, Z) :- n(X), n(Y), Z = X / Y, X != Y.
  d(X, Y, Z) :- n(X), n(Y), Z = X - Y, Y < X, Y > 0.
  e(Z) :- n(X), -(X, 2, Z), /(Z, 2, 2). }
{ -q(7, 2, 3). -d(X, 2, 5) :- n(X). }
