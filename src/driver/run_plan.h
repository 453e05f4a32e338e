#pragma once
// The plan of one run, made once from what the user asked for and read,
// never changed, by every step of the run: each layer's settings, how
// minimality is decided, where the rewritten program goes and how the
// results are reported. Made without the command line, a client (a session,
// another language's binding) gets the same plan from an Options record it
// fills itself.
#include <string>
#include <vector>

#include "backend/evaluation_settings.h"
#include "base/failure.h"
#include "driver/minimality_path.h"
#include "driver/options.h"
#include "input/parse_input.h"
#include "model/rule_text.h"
#include "rewrite/rewrite_settings.h"

// How the results are written: as text lines, or as one JSON document in
// the shape of clingo's --outf=2 (report.h chooses the reporter).
enum class ReportKind { Text, Json };

// -FB= and -FC=: the goal as the reader prints atoms.
enum class QueryKind { None, Brave, Cautious };

struct RunPlan {
  std::string programName;  // as evo was called, for the usage text and messages
  std::vector<std::string> inputFiles;
  bool readStdin = false;
  bool verbose = false;
  bool debug = false;
  bool silent = false;
  bool waitForReturn = false;
  bool explain = false;
  bool clingoExitCodes = false;
  // -session: the files are the first programs; updates and queries follow
  // on standard input (driver/session_client.h).
  bool session = false;

  InputSettings input;
  RewriteSettings rewrite;
  EvaluationSettings evaluation;

  EvaluatorType evaluatorType = EvaluatorType::Tarn;
  Dialect dialect = Dialect::Tarn;
  std::string evaluatorPath;  // empty: nothing is run, the program file is only written
  std::string evaluatorOptions;

  // None unless -min or -strict; strict wins over minimal where the run
  // says which it computes. integral: -integral asked for the single run.
  MinimalityPath minimality = MinimalityPath::None;
  bool strict = false;
  bool integral = false;

  QueryKind query = QueryKind::None;
  std::string goal;

  // -f=FILE: the rewritten program stays in FILE; empty: the run makes a
  // temporary file and removes it.
  std::string keptProgramFile;

  ReportKind report = ReportKind::Text;

  // The lean rewriting runs because no option asked for another: without
  // -O=, nothing but a bundled solver reads the program (no -f= keeps it,
  // no -debug lists it, no other solver is named) and the output names
  // none of its atoms (an unknown -P= type passes them through, -json
  // -explain names rejection atoms).
  bool leanByDefault = false;
};

// Fills plan from options. A combination that cannot run comes back as a
// failure; the plan then still says how to report it (its report kind and
// start settings are filled first) and has no minimality path.
Outcome makeRunPlan(const Options& options, RunPlan& plan);
