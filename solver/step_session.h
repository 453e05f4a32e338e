#pragma once
// A session of steps for one clingo process (the solvers' -steps mode):
// every step read from standard input (model/step_text.h) is translated,
// handed to clingo as a new program part, and answered with its answer sets
// and the line stepDone; the names clingo could not read keep their
// mapping across the steps.
#include <optional>
#include <string>
#include <vector>

#include "model/dialect.h"
#include "solver/solver_program.h"

struct StepSessionSettings {
  std::string name;  // the solver's, for its messages
  Dialect dialect = Dialect::Tarn;
  std::string clingo;
  std::vector<std::string> arguments;  // for clingo
  std::optional<long long> maxInteger;
};

// Runs to the end of standard input; the status the solver ends with: 0,
// 1 when a step cannot be read or clingo fails, 3 when a search was cut
// short (the session then ends).
int runStepSession(const StepSessionSettings& settings);
