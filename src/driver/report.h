#pragma once
// Reporting a run's results: each output format is one reporter, chosen
// once from the run's plan; the run hands it events and never asks which
// format it writes. A reporter is a plain record of functions rather than
// a class to derive from: the formats share no code or state, and a client
// that keeps the results as values (a session, another language's binding)
// fills a record of its own with no base to inherit.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/answer_atoms.h"
#include "backend/explanation.h"
#include "base/failure.h"
#include "driver/run_plan.h"

// -explain: the rejected rules of an answer set and the rules that reject
// them, worked out only when a reporter asks; empty without -explain.
using Explanation = std::function<std::vector<RejectedRule>()>;

// One answer set as the run reports it: listed, or only given to the goal
// test of -FB= or -FC= (the verdict then shows its witness).
struct AnswerSetEvent {
  const std::string& text;  // "{a, -b}": without the generated atoms
  bool lineEnded = true;    // the solver ended its line with a newline
  bool forGoal = false;
  const AnswerAtoms& atoms;  // kept with -explain only
  Explanation explain;
};

// The verdict of -FB= or -FC= after the search; value is none when a search
// cut short left it open. witness is the answer set that shows the verdict,
// if one does (brave true, cautious false).
struct QueryVerdict {
  QueryKind kind = QueryKind::Brave;
  std::string_view goal;
  std::optional<bool> value;
  bool witnessed = false;
  std::string_view witness;
  Explanation explain;
};

// The end of the evaluation program's search: its status, complete when
// every answer set was read, cutShort when a bundled solver's time limit or
// an interrupt ended it (the answer sets read are still answer sets).
struct SearchEnd {
  int status = 0;
  bool complete = false;
  bool cutShort = false;
};

// A session's report on the sequence so far (driver/session_client.h):
// after an update, or on a query between updates.
struct SessionReport {
  unsigned step = 0;           // the steps so far, the first counted 1
  bool query = false;          // a query between updates
  bool standardInput = false;  // the sequence holds an update of standard input
};

struct Reporter {
  // Around each of a session's reports; a run has none.
  std::function<void(const SessionReport&)> reportStart;
  std::function<void(const SessionReport&)> reportEnd;
  std::function<void(const AnswerSetEvent&)> answerSet;
  std::function<void(const QueryVerdict&)> verdict;
  std::function<void(const SearchEnd&)> searchEnd;
  // A failure that ends the run, before the run ends.
  std::function<void(const Failure&)> failure;
};

// Where a reporter writes its report. The command line's is standard
// output; a client may collect the text instead.
using ReportSink = std::function<void(std::string_view text)>;

// Lines as the command line has always printed them.
Reporter textReporter(const RunPlan& plan, ReportSink sink);
// One JSON document in the shape of clingo's --outf=2, begun here (its head
// names the plan's inputs) and closed on the way out of the process, also
// when a signal ends it; everything else for standard output goes to
// standard error meanwhile. A session's reporter writes each report as one
// such document on one line, with its step (JSON Lines); a signal closes
// the line it is in.
Reporter jsonReporter(const RunPlan& plan, ReportSink sink);
// The plan's reporter, writing to standard output: the one place that
// decides the format.
Reporter reporterFor(const RunPlan& plan);
