#include "driver/session_client.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

#include "backend/session.h"
#include "base/line_source.h"
#include "base/output.h"
#include "base/termination.h"
#include "driver/bundled_solver.h"
#include "driver/goal_syntax.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"

namespace {
// What a session does not do yet; none when it can run.
std::optional<std::string> unsupported(const RunPlan& plan) {
  if (plan.evaluatorPath.empty() || !namesBundledSolver(plan.evaluatorPath)) {
    return "a bundled solver (-p=evo-tarn)";
  }
  if (plan.evaluatorType == EvaluatorType::Unknown) return "the type tarn or brook";
  if (plan.minimality != MinimalityPath::None) return "no -min or -strict";
  if (plan.explain) return "no -explain";
  if (plan.report != ReportKind::Text) return "no -json";
  if (!plan.keptProgramFile.empty() || plan.debug) return "no -f= or -debug";
  if (plan.readStdin) return "no -stdin (standard input brings the updates)";
  if (plan.clingoExitCodes) return "no -exit-codes=clingo";
  return std::nullopt;
}

// The atoms of an answer set as the solver prints it, "{a, p(1,x)}": the
// commas between atoms, not those inside their arguments or strings.
bool holdsAtom(std::string_view answerSet, std::string_view goal) {
  std::string_view inside = answerSet.substr(1, answerSet.size() - 2);
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= inside.size(); ++i) {
    const char c = i < inside.size() ? inside[i] : ',';
    if (quoted) {
      if (c == '\\') ++i;
      if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c != ',' || depth != 0) continue;
    std::string_view atom = inside.substr(start, i - start);
    while (atom.starts_with(' ')) atom.remove_prefix(1);
    if (atom == goal) return true;
    start = i + 1;
  }
  return false;
}

struct Client {
  const RunPlan& plan;
  const Reporter& reporter;
  Session session;
  unsigned steps = 0;
  bool errors = false;
};

void evaluate(Client& client, const std::function<void(std::string_view)>& onAnswerSet,
              const std::optional<SessionQuery>& query = std::nullopt) {
  if (Outcome failure = evaluateSession(client.session, onAnswerSet, query)) endRunWith(client.reporter, *failure);
}

// The verdict of goal over the sequence so far, with its witness: the
// solver looks for the witness itself.
void reportVerdict(Client& client, QueryKind kind, const std::string& goal) {
  const bool brave = kind == QueryKind::Brave;
  bool value = !brave;
  std::string witness;
  evaluate(
      client,
      [&](std::string_view answerSet) {
        if (!witness.empty() || holdsAtom(answerSet, goal) != brave) return;
        value = brave;
        witness = answerSet;
      },
      SessionQuery{brave, goal});
  QueryVerdict verdict;
  verdict.kind = kind;
  verdict.goal = goal;
  verdict.value = value;
  verdict.witnessed = !witness.empty();
  verdict.witness = witness;
  client.reporter.verdict(verdict);
}

void reportStep(Client& client) {
  ++client.steps;
  if (client.plan.query != QueryKind::None) {
    reportVerdict(client, client.plan.query, client.plan.goal);
  } else {
    const AnswerAtoms none;
    unsigned long reported = 0;
    evaluate(client, [&](std::string_view answerSet) {
      const std::string text(answerSet);
      client.reporter.answerSet(AnswerSetEvent{text, true, false, none, {}});
      ++reported;
    });
    // As a run on the sequence says it: an empty report would not tell.
    if (reported == 0 && !client.plan.silent) writeErrLine("No update answer set.");
  }
  writeOutLine("% step " + std::to_string(client.steps));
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
  reportVerdict(client, brave ? QueryKind::Brave : QueryKind::Cautious, goalAsPrinted(goal));
  writeOutLine("% query");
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
  reportStep(client);
}

void readUpdates(Client& client) {
  const bool terminal = isatty(STDIN_FILENO) != 0;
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
  if (auto needed = unsupported(plan)) {
    endRunWith(reporter, Failure{1, "-session needs " + *needed + " for now. Aborting."});
  }
  Client client{plan, reporter, {}, 0, false};
  client.session.settings.solverCommand = plan.evaluatorPath + " " + plan.evaluatorOptions;
  if (plan.evaluation.answerLimit != 0) {
    client.session.settings.solverCommand += " -n=" + std::to_string(plan.evaluation.answerLimit);
  }
  client.session.settings.dialect = plan.dialect;
  client.session.settings.input = plan.input;
  registerBuiltins(client.session.model);
  if (plan.verbose) writeOutLine("Evaluating each update as a step of one process of the evaluation program ...");
  if (!plan.inputFiles.empty()) {
    InputFiles inputs;
    readInputs(plan, reporter, client.session.model, inputs, crew);
    reportStep(client);
  }
  readUpdates(client);
  const int status = endSession(client.session);
  terminateRun(status != 0 ? status : client.errors ? 1 : 0);
}
