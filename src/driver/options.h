#pragma once
// The run's options, filled once by the command-line scan and read-only after.
#include <string>

enum class EvaluatorType : int { Unknown = 0, Tarn = 1, Brook = 2 };
enum class RewriteMode : int { Plain = 1, Succinct = 2, Lean = 3 };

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
};

extern Options options;

inline bool brookDialect() { return options.evaluatorType == EvaluatorType::Brook; }
