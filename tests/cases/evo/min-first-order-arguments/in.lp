{ q(X) :- p(X).  p(1).  p("s t"). }
{ -q(X) :- p(X), c(X).  c(1) :- not d.  c("s t") :- not d.  d :- not e.  e :- not d. }
