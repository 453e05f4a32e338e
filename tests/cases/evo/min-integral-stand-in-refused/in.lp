{ a. } { -a :- not c. }
