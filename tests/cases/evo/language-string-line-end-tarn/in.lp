p("a
b").
