// Writing the program, running the evaluation program, the outcome of brave
// and cautious reasoning, and the end of the run.
#include <sys/stat.h>

#include "backend/evaluator.h"
#include "backend/program_file.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/run_sequence.h"
#include "driver/termination.h"

namespace {
void refuseInputAsProgramFile(const InputFiles& inputs) {
  struct stat status {};
  if (stat(options.programFile.c_str(), &status) != 0) return;
  for (const auto& input : inputs.files) {
    if (input.device == status.st_dev && input.inode == status.st_ino) {
      writeErrLine("-f=" + options.programFile + " names the input file " + input.name +
                   ", which the rewritten program would overwrite. Aborting.");
      terminateRun(1);
    }
  }
}

// The bundled solver of the selected type, next to this program.
std::string bundledSolver() {
  const std::string& self = options.programName;
  std::size_t slash = self.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
  return directory + (brookDialect() ? "evo-brook" : "evo-tarn");
}
}  // namespace

void evaluateAndFinish(const InputFiles& inputs) {
  if (options.keepProgramFile) refuseInputAsProgramFile(inputs);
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
    writeErrLine("Nothing was evaluated: name an evaluation program with -p=" + bundledSolver() +
                 ", or keep the rewritten program with -f=FILE.");
  }
  if (options.brave || options.cautious) {
    writeOutLine(result ? "true." : "false.");
    if ((options.brave && result) || (options.cautious && !result)) writeOutLine(witness);
  }
  if (options.verbose) writeOutLine("");
  terminateRun(status);
}
