#pragma once
// The steps of a session (model/step_text.h) in clingo's language: each
// section translated as its statements are read, for the solvers' -steps,
// and a whole step as one program that one run of clingo answers, for a
// host that runs clingo itself (a page, which has no processes).
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "model/dialect.h"
#include "solver/clingo_text.h"

// One step as read: the text of each section.
struct StepSections {
  std::string rules;
  std::string externals;
  std::string shows;
  std::string rejections;  // "LEVEL NAME ARITY" lines
  std::string minimality;  // "minimal", "strict" or empty
  std::string query;       // "brave ATOM" or "cautious ATOM", or empty
};

// Adds a line of a step to step; true on its last line.
bool addStepLine(StepSections& step, std::string*& section, std::string_view line);

// Appends the section's clingo text to program; what does not read is
// reported as the named program's, "NAME -steps, step N".
Outcome translateStepSection(const std::string& name, Dialect dialect, std::optional<long long> maxInteger,
                             const std::string& text, StatementForm form, unsigned step, ClingoProgram& program);

// A step of one run: the program and the most answer sets to print (0:
// all).
struct StepRun {
  ClingoProgram program;
  long long answerLimit = 0;
};

// The whole step, its query as a constraint on its answer sets with one
// witness asked for; fails as translateStepSection does, and for a step
// of minimal answer sets, which one run does not answer this way.
Outcome translateWholeStep(const std::string& name, Dialect dialect, std::optional<long long> maxInteger,
                           std::string_view text, long long answerLimit, StepRun& run);
