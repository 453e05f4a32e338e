p(-3).
q :- r(a), not s(-1).
