% A string may end in a backslash; clingo prints it doubled.
p("a\").
p("b\\", "c) d\").
q(X, Y) :- p(X, Y).
-r("\", x).
