% Two update programs: the newer one derives -a from b, which rejects the
% older fact a. The update answer set holds -a and b.
{ a. }
{ -a :- b.  b. }
