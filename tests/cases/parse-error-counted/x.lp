{ a. b :- a }
{ c. }
