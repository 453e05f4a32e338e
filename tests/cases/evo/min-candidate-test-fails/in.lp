{ a. b. }
{ x :- not y.  y :- not x.  -a :- x.  -b :- x.  -a :- y. }
