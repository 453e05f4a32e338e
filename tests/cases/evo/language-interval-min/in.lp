% Candidates over instances: either instance of the pool may be rejected.
{ a(1..2). }
{ -a(1) :- not -a(2). -a(2) :- not -a(1). }
{ -a(X) :- b(X). b(1;2) :- c. }
