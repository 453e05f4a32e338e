#pragma once
#include "backend/explanation.h"
#include "base/work_crew.h"
#include "driver/report.h"
#include "driver/run_plan.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include <string>
#include <sys/types.h>
#include <vector>

// The input files that were read, each known by device and inode, so that
// another path or a link to the same file is recognised.
struct InputFile {
  std::string name;
  dev_t device = 0;
  ino_t inode = 0;
};

struct InputFiles {
  std::vector<InputFile> files;
};

// The run sequence after the start: reading the inputs, rewriting and
// reporting, then writing, evaluating and ending the run. Each step reads
// the plan and hands its results to the reporter; programFile is the
// rewritten program's file as the run makes it: the plan's kept file, or
// the temporary file once it is chosen (empty before).

// Reads the plan's input files in order, then standard input with -stdin,
// into model; stops the run after them all (standard input included) when
// an input could not be opened or had counted errors. A large
// file is read on crew, the run's threads.
void readInputs(const RunPlan& plan, const Reporter& reporter, Model& model, InputFiles& inputs, WorkCrew& crew);
// Fills rewritten from its model, which the rest of the run reads; with
// -explain, keeps the rules as read in kept first.
void rewriteAndReport(const RunPlan& plan, const Reporter& reporter, const InputFiles& inputs, KeptRules& kept,
                      RewrittenProgram& rewritten, RewriteWorkspace& workspace, std::string& programFile);
// Before the rewriting: opens the program file where its rules' text can go
// straight into it with every output as it would be otherwise; else the
// text is held aside and the file made in evaluateAndFinish.
void openProgramFileEarly(const RunPlan& plan, const InputFiles& inputs, RewrittenProgram& rewritten,
                          std::string& programFile);
// What evaluating one rewritten program came to; the answer sets and the
// verdict went to the reporter as they came.
struct Evaluation {
  int status = 0;                // the evaluation program's; 0 when none ran
  bool evaluated = false;        // an evaluation program ran
  bool complete = false;         // every answer set was read
  bool cutShort = false;         // a bundled solver's time limit or interrupt
  unsigned long answerSets = 0;  // reported, also those given to the goal test
};
// Refuses a program file of -f= that is one of the inputs before anything
// is written, writes the program file, runs the evaluation program on it
// and hands its answer sets to the reporter (or only writes the file when
// there is no evaluation program), then the verdict of -FB= or -FC=, and
// fills evaluation. Returns instead of ending the run: a failure (the file
// cannot be written, the program cannot be run or its output read) comes
// back as a value, not yet reported, with no temporary file left. Called
// once for every program a caller evaluates (a session: once a step).
Outcome evaluateRewritten(const RunPlan& plan, const Reporter& reporter, const InputFiles& inputs, KeptRules& kept,
                          RewrittenProgram& rewritten, std::string& programFile, Evaluation& evaluation);
// The status a run ends with after evaluation: the evaluation program's,
// or clingo's exit code for the outcome with -exit-codes=clingo.
int runStatus(const RunPlan& plan, const Evaluation& evaluation);
// evaluateRewritten, then the end of the run with its status (a failure
// ends it through the reporter).
[[noreturn]] void evaluateAndFinish(const RunPlan& plan, const Reporter& reporter, const InputFiles& inputs,
                                    KeptRules& kept, RewrittenProgram& rewritten, std::string& programFile);
