{ a. b :- a. } { -a :- not c. }
