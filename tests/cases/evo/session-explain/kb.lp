edge(a,b). edge(b,c). edge(c,d).
reach(X,Y) :- edge(X,Y).
