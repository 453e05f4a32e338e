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
// Refuses a program file of -f= that is one of the inputs before anything
// is written, writes the program file, runs the evaluation program on it
// and reports its answer sets (or only writes the file when there is no
// evaluation program), reports the verdict of -FB= or -FC=, and ends the
// run with its status.
[[noreturn]] void evaluateAndFinish(const RunPlan& plan, const Reporter& reporter, const InputFiles& inputs,
                                    KeptRules& kept, RewrittenProgram& rewritten, std::string& programFile);
