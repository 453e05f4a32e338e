#pragma once
// The run's options, filled once by the command-line scan and read-only after.
#include <string>

#include "backend/evaluation_settings.h"
#include "input/parse_input.h"
#include "rewrite/rewrite_settings.h"

struct Options {
  std::string programName;
  bool verbose = false;
  bool debug = false;
  bool silent = false;
  bool waitForReturn = false;
  bool readStdin = false;
  bool minimal = false;
  bool strict = false;
  bool integral = false;
  bool brave = false;
  bool cautious = false;
  std::string goal;
  std::string programFile;
  bool keepProgramFile = false;
  std::string evaluatorPath;
  std::string evaluatorOptions;
  EvaluatorType evaluatorType = EvaluatorType::Tarn;
  RewriteMode rewriteMode = RewriteMode::Succinct;
  unsigned long answerLimit = 0;  // -n=K: stop after K reported answer sets; 0 = all
  bool forceCandidates = false;   // -candidates: test candidates even with a bundled solver
  bool json = false;              // -json: one JSON document on standard output
  bool explain = false;           // -explain: the rejected rules of every reported answer set
  bool clingoExitCodes = false;   // -exit-codes=clingo: 10, 20 or 30 after a finished search
};

extern Options options;

inline bool brookDialect() { return options.evaluatorType == EvaluatorType::Brook; }

// The settings each layer is handed, as the options make them.
InputSettings inputSettings();
RewriteSettings rewriteSettings();
EvaluationSettings evaluationSettings();
