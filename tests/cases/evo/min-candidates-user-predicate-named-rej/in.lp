% Both answer sets reject the same rule, so both are minimal; the update
% predicates of reject are no rejections, however they are named.
{ a. }
{ -a.  x :- not y.  y :- not x.  reject :- x. }
