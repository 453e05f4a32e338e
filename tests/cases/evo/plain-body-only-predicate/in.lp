{ p :- q, not r. } { -p. }
