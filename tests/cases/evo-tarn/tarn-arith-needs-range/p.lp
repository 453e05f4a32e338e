p(Z) :- q(Z), Z = X + Y.
