#pragma once
// Handing the answer reader's results to the run's reporter: every reported
// answer set, and after the search the verdict of -FB= or -FC=.
#include "backend/answer_reader.h"
#include "backend/explanation.h"
#include "driver/report.h"
#include "driver/run_plan.h"

// Hooks the reporter into the reader; kept (the rules as read, for
// -explain) and reporter must outlive the reader.
void startAnswerReport(const RunPlan& plan, const Reporter& reporter, AnswerReader& reader, KeptRules& kept);
// After a search with -FB= or -FC=: the verdict; known is false when a
// search cut short left it open.
void reportQueryOutcome(const RunPlan& plan, const Reporter& reporter, const AnswerReader& reader, bool known,
                        KeptRules& kept);
