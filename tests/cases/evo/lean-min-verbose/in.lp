{ p(a). p(b). q(X) :- p(X). }
{ -p(X) :- r(X), not s. r(a). s :- not t. t :- not s. }
