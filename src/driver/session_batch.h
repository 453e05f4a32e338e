#pragma once
// A session's batch fallback: where the steps of one solver process cannot
// serve (another evaluation program, a program file kept with -f=, the
// listings of -debug), every step is a run of its own on the whole
// sequence so far, correct but slow: the files and every update taken so
// far are read into a fresh model, rewritten and evaluated as a batch run
// with the same options would, its results going to the reporter.
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/work_crew.h"
#include "driver/report.h"
#include "driver/run_plan.h"
#include "driver/run_sequence.h"

// The updates taken so far, as read from standard input.
struct SessionHistory {
  std::vector<std::string> updates;
};

// Evaluates the plan's files and the history's updates as one run with
// plan (a query between updates: a plan with its goal). The files were
// read and reported once already: -v does not say it again. A failure
// comes back unreported.
Outcome evaluateWholeSequence(const RunPlan& plan, const Reporter& reporter, const SessionHistory& history,
                              WorkCrew& crew, Evaluation& evaluation);
