#pragma once
// What writing, running and reading the evaluation program must know about
// the run, handed to each of them.
#include <string>

#include "model/rule_text.h"
#include "rewrite/rewrite_settings.h"

// Unknown: the program's output is passed through unread.
enum class EvaluatorType : int { Unknown = 0, Tarn = 1, Brook = 2 };

// brook writes and reads its own dialect; tarn and every other type tarn's.
inline Dialect dialectOf(EvaluatorType type) { return type == EvaluatorType::Brook ? Dialect::Brook : Dialect::Tarn; }

struct EvaluationSettings {
  EvaluatorType type = EvaluatorType::Tarn;
  bool verbose = false;  // -v
  bool debug = false;    // -debug
  // -f=: the program file is the user's and stays; otherwise it is a
  // temporary file, removed once read.
  bool keepProgramFile = false;
  bool brave = false;     // -FB=
  bool cautious = false;  // -FC=
  std::string goal;
  unsigned long answerLimit = 0;  // -n=; 0 = all
  // -p= names evo-tarn or evo-brook, whose status 3 says the search was
  // cut short: not a failure.
  bool bundledSolver = false;
  // The candidates' rules are made with these.
  RewriteSettings rewrite;
};
