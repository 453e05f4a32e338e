#pragma once
// The command line's client of a session (-session): the files named on
// the command line are the first programs and get the first report; then
// standard input brings, line by line, update programs in braces (an update
// ends with the line on which its braces close) and queries, a line
// "?brave GOAL" or "?cautious GOAL" about the sequence so far. After each
// report comes the line "% step N" (after a query's verdict "% query").
// An update with errors is reported with its line in standard input and
// left out; the session goes on, and ends with status 1 instead of 0.
#include "base/work_crew.h"
#include "driver/report.h"
#include "driver/run_plan.h"

[[noreturn]] void runSession(const RunPlan& plan, const Reporter& reporter, WorkCrew& crew);
