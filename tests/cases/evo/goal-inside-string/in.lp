% The goal q occurs only as text inside a string argument.
{ p("a, q, b"). }
