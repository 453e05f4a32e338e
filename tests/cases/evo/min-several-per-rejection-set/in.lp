{ a. b. }
{ -a :- c.  c :- not d.  d :- not c.  -b :- d.  e :- not f.  f :- not e. }
