{ a. b :- not -c. } { -a :- b. :- -d. }
