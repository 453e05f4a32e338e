#include "driver/session_client.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "backend/answer_reader.h"
#include "backend/session.h"
#include "backend/session_answers.h"
#include "base/line_source.h"
#include "base/output.h"
#include "base/progress.h"
#include "base/termination.h"
#include "driver/bundled_solver.h"
#include "driver/goal_syntax.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"
#include "driver/session_batch.h"

namespace {
// How the session evaluates each step: as a step of one process of a
// bundled solver, or as a run of its own on the whole sequence so far.
enum class SessionPath { Steps, Batch };

struct PathChoice {
  SessionPath path = SessionPath::Steps;
  std::string reason;  // why the whole sequence, for -v
};

// The steps serve a bundled solver's answer sets; a program file to keep
// or to list is the whole sequence's rewritten program.
PathChoice sessionPath(const RunPlan& plan) {
  if (plan.evaluatorPath.empty()) return {SessionPath::Batch, "no evaluation program is named"};
  if (!namesBundledSolver(plan.evaluatorPath)) {
    return {SessionPath::Batch, "the evaluation program is not a bundled one"};
  }
  if (plan.evaluatorType == EvaluatorType::Unknown) {
    return {SessionPath::Batch, "the type unknown passes the output through"};
  }
  if (!plan.keptProgramFile.empty()) return {SessionPath::Batch, "-f= keeps the rewritten program"};
  if (plan.debug) return {SessionPath::Batch, "-debug lists the rewritten program"};
  if (plan.minimality == MinimalityPath::Candidates) {
    return {SessionPath::Batch, "candidates are tested on the whole sequence"};
  }
  return {};
}

// What a session refuses; none when it can run.
std::optional<Failure> refusal(const RunPlan& plan) {
  // Both would read standard input: the session's updates come there.
  if (plan.readStdin) {
    return Failure{1, "-session reads its updates from standard input; -stdin cannot read a program there too. "
                      "Aborting."};
  }
  return std::nullopt;
}

struct Client {
  const RunPlan& plan;
  const Reporter& reporter;
  WorkCrew& crew;
  SessionPath path = SessionPath::Steps;
  Session session{};
  SessionHistory history{};  // the batch path's updates taken so far
  unsigned steps = 0;
  bool errors = false;
  bool updatesTaken = false;  // an update of standard input is in the sequence
  bool terminal = false;      // standard input is a terminal: a person types
  // The last step's outcome, for -exit-codes=clingo; queries between
  // updates are no steps. Counted: all its answer sets were read.
  Evaluation last{};
  bool lastCounted = false;
};

// The solver is asked for one answer set more than -n= lets through: the
// report tells whether there are more (-json, -exit-codes=clingo), as a run
// reads on after the last one to tell.
unsigned long solverLimit(const RunPlan& plan) {
  const unsigned long limit = plan.evaluation.answerLimit;
  return limit != 0 ? limit + 1 : limit;
}

void evaluate(Client& client, const std::function<void(std::string_view)>& onAnswerSet,
              const std::optional<SessionQuery>& query = std::nullopt) {
  if (Outcome failure = evaluateSession(client.session, onAnswerSet, query)) endRunWith(client.reporter, *failure);
}

// A run of its own on the whole sequence so far; a type that reads answer
// sets holds a status other than 0 for a failure, which ends the session.
Evaluation evaluateBatch(Client& client, const RunPlan& plan) {
  Evaluation evaluation;
  if (Outcome failure = evaluateWholeSequence(plan, client.reporter, client.history, client.crew, evaluation)) {
    endRunWith(client.reporter, *failure);
  }
  if (evaluation.status != 0 && plan.evaluatorType != EvaluatorType::Unknown) {
    endRunWith(client.reporter, sessionSolverFailure(evaluation.status));
  }
  return evaluation;
}

// Hands the answer sets of the sequence so far to the reporter, as many as
// -n= lets through (forGoal: to the goal test), each also to onAnswerSet;
// the search's end follows. The outcome, all answer sets counted.
Evaluation reportAnswerSets(Client& client, bool forGoal,
                            const std::function<void(const std::string&)>& onAnswerSet = nullptr) {
  const unsigned long limit = client.plan.evaluation.answerLimit;
  Evaluation outcome{0, true, true, false, 0};
  Explanation explain;
  if (client.plan.explain) {
    explain = [&client]() { return explainSessionAnswer(client.session, client.session.answer); };
  }
  evaluate(client, [&](std::string_view answerSet) {
    if (limit != 0 && outcome.answerSets == limit) {
      outcome.complete = false;
      return;
    }
    const std::string text(answerSet);
    client.reporter.answerSet(AnswerSetEvent{text, true, forGoal, client.session.answer, explain});
    if (onAnswerSet) onAnswerSet(text);
    ++outcome.answerSets;
  });
  client.reporter.searchEnd(SearchEnd{0, outcome.complete, false});
  return outcome;
}

// The verdict of goal over the sequence so far, with its witness. The text
// report lets the solver look for the witness itself; the JSON report
// lists every answer set as a witness, as a run does, and under -n= the
// verdict is of the answer sets let through, as a run's: then the verdict
// is found among them (the last one that shows it, as a run reads them).
// The outcome; its answer sets are counted only when all were read.
Evaluation reportVerdict(Client& client, QueryKind kind, const std::string& goal, bool& counted) {
  counted = true;
  if (client.path == SessionPath::Batch) {
    RunPlan asked = client.plan;
    asked.query = kind;
    asked.goal = goal;
    asked.evaluation.brave = kind == QueryKind::Brave;
    asked.evaluation.cautious = kind == QueryKind::Cautious;
    asked.evaluation.goal = goal;
    return evaluateBatch(client, asked);
  }
  const bool brave = kind == QueryKind::Brave;
  bool value = !brave;
  std::string witness;
  AnswerAtoms witnessAtoms;  // with -explain
  Evaluation outcome{0, true, true, false, 0};
  if (client.plan.report == ReportKind::Json || client.plan.evaluation.answerLimit != 0) {
    outcome = reportAnswerSets(client, true, [&](const std::string& answerSet) {
      if (answerSetHolds(answerSet, goal) != brave) return;
      value = brave;
      witness = answerSet;
      witnessAtoms = client.session.answer;
    });
  } else {
    counted = false;
    evaluate(
        client,
        [&](std::string_view answerSet) {
          if (!witness.empty() || answerSetHolds(answerSet, goal) != brave) return;
          value = brave;
          witness = answerSet;
          witnessAtoms = client.session.answer;
        },
        SessionQuery{brave, goal});
    outcome.answerSets = witness.empty() ? 0 : 1;
  }
  QueryVerdict verdict;
  verdict.kind = kind;
  verdict.goal = goal;
  // Without a witness, only a search that read every answer set knows.
  verdict.witnessed = !witness.empty();
  if (verdict.witnessed || outcome.complete) verdict.value = value;
  verdict.witness = witness;
  if (client.plan.explain) {
    verdict.explain = [&client, &witnessAtoms]() { return explainSessionAnswer(client.session, witnessAtoms); };
  }
  client.reporter.verdict(verdict);
  return outcome;
}

SessionReport reportOf(const Client& client, bool query) {
  return SessionReport{client.steps, query, client.updatesTaken};
}

// While a report is made for a person at a terminal, a line on standard
// error says so; it is gone before the report.
void showWork(const Client& client, const std::string& what) {
  if (client.terminal) startProgressLine("evaluating " + what + " ...");
}

void reportStep(Client& client) {
  ++client.steps;
  const SessionReport report = reportOf(client, false);
  showWork(client, "step " + std::to_string(client.steps));
  client.reporter.reportStart(report);
  if (client.path == SessionPath::Batch) {
    client.last = evaluateBatch(client, client.plan);
    client.lastCounted = true;
  } else if (client.plan.query != QueryKind::None) {
    client.last = reportVerdict(client, client.plan.query, client.plan.goal, client.lastCounted);
  } else {
    client.last = reportAnswerSets(client, false);
    client.lastCounted = true;
    // As a run on the sequence says it: an empty report would not tell.
    if (client.last.answerSets == 0 && !client.plan.silent && client.plan.report == ReportKind::Text) {
      writeErrLine("No update answer set.");
    }
  }
  endProgress();
  client.reporter.reportEnd(report);
}

// The last step's outcome for -exit-codes=clingo: a verdict tells whether
// there is an answer set only through its witness; the answer sets are
// counted then, as a run does.
void settleLastOutcome(Client& client) {
  Evaluation& last = client.last;
  if (!client.plan.clingoExitCodes || !last.evaluated || client.lastCounted) return;
  if (last.answerSets != 0 && client.plan.evaluation.answerLimit == 0) return;
  const unsigned long limit = client.plan.evaluation.answerLimit;
  unsigned long count = 0;
  evaluate(client, [&](std::string_view) { ++count; });
  last.answerSets = count;
  last.complete = limit == 0 || count <= limit;
}

void reportInputLine(Client& client, unsigned line, const std::string& message) {
  Diagnostics diagnostics;
  diagnostics.fileName = "standard input";
  diagnostics.line = line;
  reportInputError(diagnostics, message);
  client.errors = true;
}

// "?brave GOAL" or "?cautious GOAL".
void answerQuery(Client& client, std::string_view line, unsigned number) {
  const bool brave = line.starts_with("?brave ");
  if (!brave && !line.starts_with("?cautious ")) {
    reportInputLine(client, number, "a query is \"?brave GOAL\" or \"?cautious GOAL\"");
    return;
  }
  std::string goal(line.substr(brave ? 7 : 10));
  while (!goal.empty() && (goal.back() == ' ' || goal.back() == '\r')) goal.pop_back();
  if (!isValidGoal(goal)) {
    reportInputLine(client, number, "invalid goal: " + goal);
    return;
  }
  // As -FB= and -FC= are refused.
  if (client.plan.evaluatorPath.empty() || client.plan.evaluatorType == EvaluatorType::Unknown) {
    reportInputLine(client, number, "a query needs an evaluation program of type tarn or brook");
    return;
  }
  const SessionReport report = reportOf(client, true);
  showWork(client, "the query");
  client.reporter.reportStart(report);
  bool counted = false;
  reportVerdict(client, brave ? QueryKind::Brave : QueryKind::Cautious, goalAsPrinted(goal), counted);
  endProgress();
  client.reporter.reportEnd(report);
}

// How deep in braces the line leaves an update: strings and comments hold
// none.
int braceDepthAfter(std::string_view line, int depth) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\') ++i;
      if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '%') {
      break;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    }
  }
  return depth;
}

void appendAndReport(Client& client, const std::string& update, unsigned firstLine) {
  Diagnostics diagnostics;
  diagnostics.fileName = "standard input";
  diagnostics.line = firstLine;
  if (!appendUpdate(client.session, update, diagnostics)) {
    client.errors = true;
    return;
  }
  if (client.path == SessionPath::Batch) client.history.updates.push_back(update);
  client.updatesTaken = true;
  reportStep(client);
}

void readUpdates(Client& client) {
  const bool terminal = client.terminal;
  LineSource input;
  input.fd = STDIN_FILENO;
  std::string update;
  unsigned updateLine = 0, number = 0;
  int depth = 0;
  if (terminal) writeErr("evo> ");
  for (std::string_view line; nextLine(input, line, nullptr);) {
    ++number;
    std::string_view text = line;
    if (text.ends_with('\n')) text.remove_suffix(1);
    std::string_view trimmed = text;
    while (trimmed.starts_with(' ') || trimmed.starts_with('\t')) trimmed.remove_prefix(1);
    if (update.empty()) {
      if (trimmed.starts_with('?')) {
        answerQuery(client, trimmed, number);
      } else if (!trimmed.empty() && !trimmed.starts_with('%') && !trimmed.starts_with('{')) {
        reportInputLine(client, number, "an update is a program in braces, { ... }");
      }
      if (!trimmed.starts_with('{')) {
        if (terminal) writeErr("evo> ");
        continue;
      }
      updateLine = number;
    }
    update.append(line);
    if (!update.ends_with('\n')) update += '\n';
    depth = braceDepthAfter(text, depth);
    if (depth > 0) {
      if (terminal) writeErr("...> ");
      continue;
    }
    appendAndReport(client, update, updateLine);
    update.clear();
    depth = 0;
    if (terminal) writeErr("evo> ");
  }
  // An update left open is read as it stands: its error is reported.
  if (!update.empty()) appendAndReport(client, update, updateLine);
  if (terminal) writeErr("\n");
}
}  // namespace

void runSession(const RunPlan& plan, const Reporter& reporter, WorkCrew& crew) {
  const PathChoice choice = sessionPath(plan);
  if (auto refused = refusal(plan)) endRunWith(reporter, *refused);
  Client client{
      .plan = plan, .reporter = reporter, .crew = crew, .path = choice.path, .terminal = isatty(STDIN_FILENO) != 0};
  client.session.settings.solverCommand = plan.evaluatorPath + " " + plan.evaluatorOptions;
  if (const unsigned long limit = solverLimit(plan); limit != 0) {
    client.session.settings.solverCommand += " -n=" + std::to_string(limit);
  }
  client.session.settings.dialect = plan.dialect;
  client.session.settings.showRejections = plan.explain;
  client.session.settings.rewriteMode = plan.rewrite.mode;
  client.session.settings.minimal = plan.minimality == MinimalityPath::SingleRun && !plan.strict;
  client.session.settings.strict = plan.minimality == MinimalityPath::SingleRun && plan.strict;
  // The steps' minimality search gets the domain heuristic as the single run
  // does (it makes the first model mostly minimal), unless the user chose a
  // heuristic: 2*10^5 facts under 20 updates with choices, -strict -n=1,
  // one run each: 35.1 s, 37.3 s with --heuristic=Vsids.
  if (plan.minimality == MinimalityPath::SingleRun && plan.evaluatorOptions.find("--heu") == std::string::npos) {
    client.session.settings.solverCommand += " --heuristic=Domain";
  }
  client.session.settings.input = plan.input;
  if (plan.evaluatorType == EvaluatorType::Tarn) registerBuiltins(client.session.model);
  if (plan.verbose) {
    writeOutLine(choice.path == SessionPath::Steps
                     ? "Evaluating each update as a step of one process of the evaluation program ..."
                     : "Evaluating the whole sequence again after each update (" + choice.reason + ") ...");
    if (client.session.settings.minimal || client.session.settings.strict) {
      writeOutLine("Computing minimal updates in each step's search, over the rejections of every step ...");
    }
  }
  if (!plan.inputFiles.empty()) {
    InputFiles inputs;
    readInputs(plan, reporter, client.session.model, inputs, crew);
    reportStep(client);
  }
  readUpdates(client);
  settleLastOutcome(client);
  const int status = endSession(client.session);
  if (status != 0) terminateRun(status);
  terminateRun(client.errors ? 1 : runStatus(plan, client.last));
}
