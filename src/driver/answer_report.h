#pragma once
// What follows each reported answer set besides its line: the -explain
// lines, and the witnesses of the -json document.
#include "backend/answer_reader.h"
#include "backend/explanation.h"
#include "rewrite/rewritten_program.h"

// Hooks the reporting into the answer reader when -json or -explain asks
// for it; kept (the rules as read) must outlive the reader.
void startAnswerReport(AnswerReader& reader, KeptRules& kept);
// After a search with -FB= or -FC=: the verdict's explanation and, for
// -json, the query object; known is false when a search cut short left
// the verdict open.
void reportQueryOutcome(const AnswerReader& reader, bool known, KeptRules& kept);
