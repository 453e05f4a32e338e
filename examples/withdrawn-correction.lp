% A knowledge base corrected by a newer fact that an even newer one
% withdraws. Birds fly; a later report corrects that pingu does not; a
% still later program finds the report wrong and derives that pingu flies,
% which rejects the correction, so the oldest rule holds for pingu again.
% The update answer set holds flies(pingu), and only the correction is
% rejected: a rejected rule rejects nothing.
{
  flies(X) :- bird(X).
  bird(tweety).  bird(pingu).
}
{
  -flies(pingu).
}
{
  flies(X) :- bird(X), wrong_report(X).
  wrong_report(pingu).
}
