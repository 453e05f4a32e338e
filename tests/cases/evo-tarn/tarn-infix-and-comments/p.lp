% a hand-written program
p(1). p(2). p(3).
q(Z) :- p(X), p(Y),
  Z = X + Y,   % sums
  Z < 5.
~r :- q(4).
