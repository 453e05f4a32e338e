#include "backend/evaluator.h"

#include <functional>

#include "backend/shell_command.h"
#include "base/output.h"
#include "base/progress.h"
#include "base/termination.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"

namespace {
std::string withOptions(const EvaluatorCall& call) {
  return call.options.empty() ? call.path : call.path + " " + call.options;
}

std::string shellQuotedFileName(const std::string& file) {
  return shellQuoted(!file.empty() && file[0] == '-' ? "./" + file : file);
}

// onLine returns false to stop reading: enough answer sets were reported,
// or reading failed. The solver's whole group is then ended, and the run
// goes on as if the solver had finished (status 0). Sets stopped.
Outcome runCall(const EvaluationSettings& settings, const EvaluatorCall& call,
                const std::function<bool(std::string_view)>& onLine, int& status, bool& stopped) {
  status = 0;
  stopped = false;
  if (settings.verbose) {
    std::string line = "Executing " + withOptions(call);
    if (settings.keepProgramFile) line += " " + call.file;
    writeOutLine(line + " ...");
  }
  std::string command = call.path + " " + call.options + " ";
  if (!call.minimalityArgument.empty()) command += call.minimalityArgument + " ";
  command += shellQuotedFileName(call.file);
  CommandEnd end = runCommand(command, onLine, progressShown() ? tickProgress : nullptr);
  if (!settings.keepProgramFile) removeTemporaryFile(call.file);
  if (!end.started) return Failure{1, "Could not execute " + withOptions(call) + " " + call.file + ". Aborting."};
  stopped = end.stopped;
  status = stopped ? 0 : end.status;
  return std::nullopt;
}

// The program's messages name a file that is gone and whose lines are
// those of the rewritten program, not of the input; first comes that the
// program failed, and how.
void sayFileIsGone(const EvaluationSettings& settings, const EvaluatorCall& call, bool testMode, int status) {
  if (status != 0 && !(settings.bundledSolver && status == incompleteSearchStatus)) {
    writeErrLine("The evaluation program " + call.path + " ended with status " + std::to_string(status) + ".");
  }
  if (status != 0 && !settings.keepProgramFile) {
    writeErrLine(call.file + (testMode ? " was the test program of a candidate" : " was the rewritten program") +
                 ", removed now; -f=FILE keeps it.");
  }
}
}  // namespace

Outcome runEvaluator(const EvaluationSettings& settings, const EvaluatorCall& call, AnswerReader& reader,
                     int& status) {
  // A candidate's test program is of the same input: only the run itself
  // needs the check.
  if (dialectText(dialectOf(settings.type)).propositional && !reader.rewritten.model.inputIsPropositional) {
    return Failure{1, "Sorry, BROOK cannot process first order programs! Aborting."};
  }
  Outcome failure;
  bool stopped = false;
  Outcome notRun = runCall(
      settings, call,
      [&](std::string_view line) {
        // Once standard output takes nothing more, nothing the solver
        // finds can reach the reader: it is ended, and the run fails.
        if (settings.type == EvaluatorType::Unknown) {
          writeOut(line);
          return standardOutputError() == 0;
        }
        // After the last answer set that -n= allows, the output is read on
        // (and not shown) until another answer set begins: when none does,
        // the search was complete, as clingo tells it. A candidate would
        // need its test first.
        if (reader.limitReached) return !line.starts_with("{") && standardOutputError() == 0;
        failure = readAnswerLine(reader, settings, line);
        return !failure && !(reader.limitReached && reader.candidateMode) && standardOutputError() == 0;
      },
      status, stopped);
  if (notRun) return notRun;
  if (stopped) return failure;
  // The solver ended after the last answer set allowed: none was left out.
  reader.limitReached = false;
  // Output cut short inside an answer set is a failure, not an answer.
  if (settings.type != EvaluatorType::Unknown && reader.insideAnswerSet) {
    writeErrLine("The output of " + call.path + " ended inside an answer set. Aborting.");
    if (status == 0) status = 1;
  }
  sayFileIsGone(settings, call, false, status);
  return std::nullopt;
}

Outcome runTestProgram(const EvaluationSettings& settings, const EvaluatorCall& call, bool& answerSeen,
                       int& status) {
  answerSeen = false;
  bool stopped = false;
  Outcome notRun = runCall(
      settings, call,
      [&](std::string_view line) {
        if (line.starts_with("{")) answerSeen = true;
        return true;
      },
      status, stopped);
  if (notRun) return notRun;
  sayFileIsGone(settings, call, true, status);
  return std::nullopt;
}
