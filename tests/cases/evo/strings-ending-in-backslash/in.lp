% Strings may end in a backslash: the next double quote closes them.
{ p("a\"). p("b\\"). p("c, d\"). q(X) :- p(X). }
{ -q(X) :- p(X), not r. }
