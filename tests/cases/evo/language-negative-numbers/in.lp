% Negative numbers in facts, heads and bodies; "-" before a name negates it.
{ t(-3). t(0). t(4). above(X) :- t(X), X > -1. low(-3) :- t(-3). }
{ -above(X) :- t(X), X < 2. -low(-3) :- not t(-3). }
