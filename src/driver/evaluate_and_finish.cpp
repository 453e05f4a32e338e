// Writing the program, running the evaluation program, the outcome of brave
// and cautious reasoning, and the end of the run.
#include "backend/evaluator.h"
#include "backend/program_file.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/run_sequence.h"
#include "driver/termination.h"

void evaluateAndFinish() {
  if (!options.keepProgramFile) chooseProgramFile();
  writeProgram(options.programFile, options.integral, nullptr);
  int status = 0;
  bool result = !options.brave;
  std::string witness;
  if (!options.evaluatorPath.empty()) {
    bool answerSeen = false;
    status = runEvaluator(options.evaluatorPath, options.evaluatorOptions, options.programFile, answerSeen, result,
                          witness);
  } else if (!options.keepProgramFile) {
    removeTemporaryFile(options.programFile);
  }
  if (options.brave || options.cautious) {
    writeOutLine(result ? "true." : "false.");
    if ((options.brave && result) || (options.cautious && !result)) writeOutLine(witness);
  }
  if (options.verbose) writeOutLine("");
  terminateRun(status);
}
