x.
p(a) :- q r.
