num(1).
num(2).

% the integers below 3
p(X) :- num(Y), #int(X), X < Y.
