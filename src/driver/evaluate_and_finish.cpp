// Writing the program, running the evaluation program, the outcome of brave
// and cautious reasoning, and the end of the run.
#include <sys/stat.h>

#include "backend/answer_reader.h"
#include "backend/evaluator.h"
#include "backend/program_file.h"
#include "backend/rejection_file.h"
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

void evaluateAndFinish(MinimalityPath path, const InputFiles& inputs) {
  if (options.keepProgramFile) refuseInputAsProgramFile(inputs);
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
