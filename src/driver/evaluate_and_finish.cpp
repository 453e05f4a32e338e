// Writing the program, running the evaluation program, the outcome of brave
// and cautious reasoning, and the end of the run.
#include "backend/answer_reader.h"
#include "backend/evaluator.h"
#include "backend/program_file.h"
#include "backend/rejection_file.h"
#include "driver/bundled_solver.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/progress.h"
#include "driver/run_sequence.h"
#include "driver/termination.h"

namespace {
void sayWhichPath(MinimalityPath path) {
  std::string updates = options.strict ? "strict minimal" : "minimal";
  if (path == MinimalityPath::SingleRun) {
    writeOutLine("Computing " + updates + " updates in one run of the evaluation program ...");
  } else {
    writeOutLine("Computing " + updates + " updates by testing candidates ...");
  }
}
}  // namespace

void evaluateAndFinish(MinimalityPath path) {
  if (!options.keepProgramFile) chooseProgramFile();
  // On the single run the solver itself decides minimality: the program
  // file holds no test pieces, and the side file names the rejections.
  writeProgram(options.programFile, false, nullptr);
  int status = 0;
  bool result = !options.brave;
  std::string witness;
  if (!options.evaluatorPath.empty()) {
    std::string rejectionFile;
    std::string minimalityArgument;
    if (path == MinimalityPath::SingleRun) {
      rejectionFile = writeRejectionFile();
      minimalityArgument = (options.strict ? "-strict=" : "-min=") + shellQuoted(rejectionFile);
    }
    if (path != MinimalityPath::None) {
      if (options.verbose) sayWhichPath(path);
      if (options.evaluatorType != EvaluatorType::Unknown) startProgress(path == MinimalityPath::Candidates);
    }
    startAnswerReader(path == MinimalityPath::Candidates);
    bool answerSeen = false;
    status = runEvaluator(options.evaluatorPath, options.evaluatorOptions, options.programFile, answerSeen, result,
                          witness, minimalityArgument);
    endProgress();
    if (!rejectionFile.empty()) removeTemporaryFile(rejectionFile);
  } else if (!options.keepProgramFile) {
    removeTemporaryFile(options.programFile);
  }
  if (options.brave || options.cautious) {
    bool witnessed = (options.brave && result) || (options.cautious && !result);
    // Only a witness proves a verdict when a bundled solver's search was cut short.
    if (!witnessed && status == incompleteSearchStatus && namesBundledSolver(options.evaluatorPath)) {
      writeOutLine("unknown: the search was not complete.");
    } else {
      writeOutLine(result ? "true." : "false.");
      if (witnessed) writeOutLine(witness);
    }
  }
  if (options.verbose) writeOutLine("");
  terminateRun(status);
}
