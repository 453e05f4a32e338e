% A string may end in a backslash, written escaped; clingo prints it so.
p("a\\").
p("b\\\\", "c) d\\").
q(X, Y) :- p(X, Y).
-r("\\", x).
r("\"", y).
