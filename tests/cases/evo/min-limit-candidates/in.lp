{ a0. b0. a1. b1. }
{ -a0 :- c0. c0 :- not d0. d0 :- not c0. -b0 :- d0. -b0 :- c0, e0. e0 :- not f0. f0 :- not e0.
  -a1 :- c1. c1 :- not d1. d1 :- not c1. -b1 :- d1. -b1 :- c1, e1. e1 :- not f1. f1 :- not e1. }
