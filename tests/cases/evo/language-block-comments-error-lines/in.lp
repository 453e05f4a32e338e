%* one
two *% a. %* three
four
*% b :- c$.
%* six *% d(X) :- not e(X).
