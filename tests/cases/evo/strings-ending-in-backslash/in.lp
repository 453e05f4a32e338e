% A string may end in a backslash, written escaped: "\\"; "\"" holds a quote.
{ p("a\\"). p("b\\\\"). p("c, d\\"). p("e \"f\""). q(X) :- p(X). }
{ -q(X) :- p(X), not r. }
