#pragma once
// -exit-codes=clingo: the status tells the result of a search, as clingo's
// does: 10 when an answer set was reported, 20 when the search was complete,
// both added (30) for a complete search that reported some; 0 when neither;
// 1 added when a bundled solver's search was cut short (by its time limit or
// an interrupt it received alone).

// The status for a search that ended with status (the usual one): a failure
// keeps it.
int clingoExitStatus(int status, bool answerSetReported, bool searchComplete, bool cutShort);
