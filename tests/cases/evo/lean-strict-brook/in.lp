{ a. b. c :- a. }
{ -a :- not d. d :- not -a. }
{ -c. }
