{ a :- not b.  b :- not a. }
{ c. }
