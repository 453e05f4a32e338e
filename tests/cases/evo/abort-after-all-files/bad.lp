ok.
p(X) :-
  not q(X).
