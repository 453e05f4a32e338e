{ p(a). p(b). q. p(a). }
{ -p(a) :- q. }
