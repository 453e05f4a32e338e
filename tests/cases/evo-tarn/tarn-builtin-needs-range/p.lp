a.
b(X,Y) :-
  #succ(X,Y).
