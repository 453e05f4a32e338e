% rej_P5_R1 is the user's: its update predicates (rej_P5_R1_P0, ...) begin
% like a rejection predicate and are none. Only the answer set that rejects
% no rule is minimal, in one run and by testing candidates alike.
{ a.  b. }
{ -a :- rej_P5_R1.  rej_P5_R1 :- not c.  c :- not rej_P5_R1. }
