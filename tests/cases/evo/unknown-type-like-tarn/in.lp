{ -a. } { a :- not b. }
