#pragma once
// What follows each reported answer set besides its line: the -explain
// lines, and the witnesses of the -json document.
#include <string>

// Hooks the reporting into the answer reader when -json or -explain asks
// for it.
void startAnswerReport();
// After a search with -FB= or -FC=: the verdict's explanation and, for
// -json, the query object.
void reportQueryOutcome(bool result, const std::string& witness);
