num_P0(1) :- .
num_P0(2) :- .
p_P0(X0) :- num(X1), #int(X0), <(X0,X1).
num(X0) :- num_P0(X0).
-num(X0) :- -num_P0(X0).
p(X0) :- p_P0(X0).
-p(X0) :- -p_P0(X0).
