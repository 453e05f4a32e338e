% An access policy revised three times: each update program is a revision
% that overrides what the older ones allow. Every user may first use every
% resource; the first revision keeps the payroll to HR; the second shuts
% guests out; the third lets guests read the wiki again and puts bob in HR.
% The update answer set allows the guest the wiki only, and alice and bob
% everything; the explanation shows which revision rejects which rule.
{
  allow(U, R) :- user(U), resource(R).
  user(alice).  user(bob).  user(guest).
  resource(wiki).  resource(payroll).
}
{
  -allow(U, payroll) :- user(U), not hr(U).
  hr(alice).
}
{
  -allow(guest, R) :- resource(R).
}
{
  allow(guest, wiki).
  hr(bob).
}
