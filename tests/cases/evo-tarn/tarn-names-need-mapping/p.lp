Foo(a).
"quoted pred"(x).
v(v).
NEG_p.
p("a, b").
p("back\\slash % c").
p("two\nlines").
p("tab	here").
-Bar("x").
q(X) :- p(X), X < "b".
