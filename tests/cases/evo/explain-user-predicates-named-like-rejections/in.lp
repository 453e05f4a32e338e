% The user's rej_P0_R0 and reject/1 are not rejection atoms, nor are
% their update predicates.
{ a.  rej_P0_R0.  reject(1).  reject(2). }
{ -a :- rej_P0_R0.  -reject(X) :- s(X).  s(1). }
