#pragma once
// What the user asks for, as the option scan leaves it: every option as
// given, nothing checked or worked out. The run never reads it: it reads
// the plan made from it (run_plan.h), which a client may also make from a
// record it fills itself.
#include <string>
#include <vector>

#include "backend/evaluation_settings.h"
#include "input/parse_input.h"
#include "rewrite/rewrite_settings.h"

struct Options {
  std::string programName = "evo";
  std::vector<std::string> inputFiles;  // read in this order, then standard input with readStdin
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
  std::vector<ConstantOverride> constants;  // -c=NAME=TERM, in the order given
  std::string programFile;  // -f=; with keepProgramFile
  bool keepProgramFile = false;
  std::string evaluatorPath;
  std::string evaluatorOptions;
  EvaluatorType evaluatorType = EvaluatorType::Tarn;
  RewriteMode rewriteMode = RewriteMode::Succinct;  // as -O= names it
  bool modeNamed = false;                           // -O= was given
  unsigned long answerLimit = 0;  // -n=K: stop after K reported answer sets; 0 = all
  bool forceCandidates = false;   // -candidates: test candidates even with a bundled solver
  bool json = false;              // -json: one JSON document on standard output
  bool explain = false;           // -explain: the rejected rules of every reported answer set
  bool clingoExitCodes = false;   // -exit-codes=clingo: 10, 20 or 30 after a finished search
  bool session = false;           // -session: then updates and queries from standard input
};
