edge(a,a). edge(b,c). rej_P0_R3.
reach(X,Y) :- edge(X,Y).
