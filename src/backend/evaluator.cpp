#include "backend/evaluator.h"

#include "backend/answer_reader.h"
#include "backend/shell_command.h"
#include "base/output.h"
#include "base/progress.h"
#include "base/termination.h"
#include "model/model.h"

namespace {
std::string withOptions(const std::string& path, const std::string& evaluatorOptions) {
  return evaluatorOptions.empty() ? path : path + " " + evaluatorOptions;
}

std::string shellQuotedFileName(const std::string& file) {
  return shellQuoted(!file.empty() && file[0] == '-' ? "./" + file : file);
}
}  // namespace

Outcome runEvaluator(const EvaluationSettings& settings, const std::string& path, const std::string& evaluatorOptions,
                     const std::string& file, bool& answerSeen, bool& result, std::string& witness, int& status,
                     const std::string& minimalityArgument) {
  status = 0;
  if (settings.type == EvaluatorType::Brook && !inputIsPropositional) {
    return Failure{1, "Sorry, BROOK cannot process first order programs! Aborting."};
  }
  if (settings.verbose) {
    std::string line = "Executing " + withOptions(path, evaluatorOptions);
    if (settings.keepProgramFile) line += " " + file;
    writeOutLine(line + " ...");
  }
  const bool testMode = answerSeen;
  answerSeen = false;

  std::string command = path + " " + evaluatorOptions + " ";
  if (!minimalityArgument.empty()) command += minimalityArgument + " ";
  command += shellQuotedFileName(file);
  Outcome failure;
  CommandEnd end = runCommand(
      command,
      [&](std::string_view line) {
        if (settings.type == EvaluatorType::Unknown) {
          writeOut(line);
        } else if (testMode) {
          if (line.starts_with("{")) answerSeen = true;
        } else {
          failure = readAnswerLine(settings, line, path, evaluatorOptions, file, result, witness);
          // Enough answer sets were reported, or reading failed: the
          // solver's whole group is ended; after enough answer sets the run
          // ends as if the solver had finished.
          if (failure || answerReader.limitReached) return false;
        }
        return true;
      },
      progressShown() ? tickProgress : nullptr);
  if (!settings.keepProgramFile) removeTemporaryFile(file);
  if (!end.started) {
    return Failure{1, "Could not execute " + withOptions(path, evaluatorOptions) + " " + file + ". Aborting."};
  }
  status = end.status;
  const bool stopped = end.stopped;
  if (stopped) {
    status = 0;
    return failure;
  }
  // Output cut short inside an answer set is a failure, not an answer.
  if (!testMode && settings.type != EvaluatorType::Unknown && answerReader.insideAnswerSet) {
    writeErrLine("The output of " + path + " ended inside an answer set. Aborting.");
    if (status == 0) status = 1;
  }
  // The program's messages name a file that is gone and whose lines are
  // those of the rewritten program, not of the input.
  if (status != 0 && !settings.keepProgramFile) {
    writeErrLine(file + (testMode ? " was the test program of a candidate" : " was the rewritten program") +
                 ", removed now; -f=FILE keeps it.");
  }
  return std::nullopt;
}

