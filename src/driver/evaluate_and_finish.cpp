// Writing the program, running the evaluation program, the outcome of brave
// and cautious reasoning, and the end of the run.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "backend/answer_reader.h"
#include "backend/candidate_check.h"
#include "backend/evaluator.h"
#include "backend/program_file.h"
#include "backend/rejection_file.h"
#include "backend/shell_command.h"
#include "base/output.h"
#include "base/progress.h"
#include "base/termination.h"
#include "driver/answer_report.h"
#include "driver/bundled_solver.h"
#include "driver/exit_codes.h"
#include "driver/json_report.h"
#include "driver/options.h"
#include "driver/program_memory.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"
#include "rewrite/generated_names.h"

namespace {
void sayWhichPath(MinimalityPath path) {
  std::string updates = options.strict ? "strict minimal" : "minimal";
  if (path == MinimalityPath::SingleRun) {
    writeOutLine("Computing " + updates + " updates in one run of the evaluation program ...");
  } else {
    writeOutLine("Computing " + updates + " updates by testing candidates ...");
  }
}

struct PathParts {
  std::string directory;
  std::string name;
};

PathParts splitPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool sameDirectory(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The number of the candidate whose test program, kept beside the program
// file of -f=, would be the input; 0 when there is none.
unsigned long candidateNumberOf(const std::string& input) {
  PathParts in = splitPath(input);
  PathParts program = splitPath(options.programFile);
  std::size_t mark = in.name.rfind("_MM");
  if (mark == std::string::npos) return 0;
  unsigned long number = std::strtoul(in.name.c_str() + mark + 3, nullptr, 10);
  if (number == 0 || candidateFileName(program.name, number) != in.name) return 0;
  return sameDirectory(in.directory, program.directory) ? number : 0;
}

// Whether status is of the file the input was read from.
bool isFileOf(const InputFile& input, const struct stat& status) {
  return input.device == status.st_dev && input.inode == status.st_ino;
}

bool isInput(const InputFiles& inputs, const struct stat& status) {
  for (const auto& input : inputs.files) {
    if (isFileOf(input, status)) return true;
  }
  return false;
}

bool isStandardStream(const struct stat& status) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (fstat(fd, &stream) == 0 && stream.st_dev == status.st_dev && stream.st_ino == status.st_ino) return true;
  }
  return false;
}

void refuseInputAsProgramFile(const InputFiles& inputs) {
  struct stat status {};
  bool exists = stat(options.programFile.c_str(), &status) == 0;
  const bool candidates = (options.minimal || options.strict) && !options.integral && !options.evaluatorPath.empty();
  for (const auto& input : inputs.files) {
    if (exists && isFileOf(input, status)) {
      writeErrLine("-f=" + options.programFile + " names the input file " + input.name +
                   ", which the rewritten program would overwrite. Aborting.");
      terminateRun(1);
    }
    unsigned long number = candidates ? candidateNumberOf(input.name) : 0;
    if (number != 0) {
      writeErrLine("-f=" + options.programFile + " would keep the test program of candidate " +
                   std::to_string(number) + " in the input file " + input.name + ". Aborting.");
      terminateRun(1);
    }
  }
}
}  // namespace

void openProgramFileEarly(const InputFiles& inputs, RewrittenProgram& rewritten) {
  // Candidate tests write the rules again and -debug lists them; a run that
  // may de-clash names may fail while rewriting, which must leave an
  // existing -f= file as it was.
  if (options.minimal || options.strict || options.debug || mayDeclash(rewritten)) return;
  const EvaluationSettings settings = evaluationSettings();
  if (options.keepProgramFile) {
    // Only a regular file that takes no other output: a device, a pipe or
    // the file of standard output would get the text before the messages of
    // the rewriting. An input is refused later, untouched.
    struct stat status {};
    if (stat(options.programFile.c_str(), &status) == 0 &&
        (!S_ISREG(status.st_mode) || isInput(inputs, status) || isStandardStream(status))) {
      return;
    }
    openProgramFile(settings, rewritten, options.programFile);
    return;
  }
  // A failure here is met again, and reported, where the file is made
  // otherwise.
  if (chooseProgramFile(options.programFile)) {
    options.programFile.clear();
    return;
  }
  if (!openProgramFile(settings, rewritten, options.programFile)) {
    removeTemporaryFile(options.programFile);
    options.programFile.clear();
  }
}

void evaluateAndFinish(MinimalityPath path, const InputFiles& inputs, KeptRules& kept, RewrittenProgram& rewritten) {
  if (options.keepProgramFile) refuseInputAsProgramFile(inputs);
  if (!options.keepProgramFile && options.programFile.empty()) {
    if (Outcome failure = chooseProgramFile(options.programFile)) endRunWith(*failure);
  }
  EvaluationSettings settings = evaluationSettings();
  settings.inputIsPropositional = rewritten.model.inputIsPropositional;
  // On the single run the solver itself decides minimality: the program
  // file holds no test pieces, and the side file names the rejections.
  if (Outcome failure = writeProgram(settings, rewritten, options.programFile, false, nullptr)) endRunWith(*failure);
  int status = 0;
  AnswerReader reader = makeAnswerReader(settings, rewritten);
  bool evaluated = false;
  bool searchComplete = false;
  bool cutShort = false;  // a bundled solver's time limit or interrupt
  if (!options.evaluatorPath.empty()) {
    std::string rejectionFile;
    EvaluatorCall call{options.evaluatorPath, options.evaluatorOptions, options.programFile, {}};
    if (path == MinimalityPath::SingleRun) {
      if (Outcome failure = writeRejectionFile(dialectOf(options.evaluatorType), rewritten.model, rejectionFile)) {
        endRunWith(*failure);
      }
      call.minimalityArgument = (options.strict ? "-strict=" : "-min=") + shellQuoted(rejectionFile);
    }
    // Candidate testing writes the rules again and reads constants, and
    // explanations show the rules with their values.
    if (path != MinimalityPath::Candidates && !options.explain) releaseProgramModel(rewritten);
    if (path != MinimalityPath::None) {
      if (options.verbose) sayWhichPath(path);
      if (options.evaluatorType != EvaluatorType::Unknown) startProgress(path == MinimalityPath::Candidates);
    }
    reader.candidateMode = path == MinimalityPath::Candidates;
    if (reader.candidateMode) reader.checkCandidate = candidateCheck(settings, rewritten, call);
    startAnswerReport(reader, kept);
    Outcome failure = runEvaluator(settings, call, reader, status);
    endProgress();
    if (!rejectionFile.empty()) removeTemporaryFile(rejectionFile);
    if (failure) endRunWith(*failure);
    cutShort = status == incompleteSearchStatus && namesBundledSolver(options.evaluatorPath);
    searchComplete = options.evaluatorType != EvaluatorType::Unknown && !reader.limitReached && !cutShort;
    evaluated = true;
    if (options.json) noteJsonSearchEnd(status, searchComplete, cutShort);
  } else if (!options.keepProgramFile) {
    removeTemporaryFile(options.programFile);
    writeErrLine("Nothing was evaluated: name an evaluation program with -p=" +
                 bundledSolverBeside(options.programName, brookDialect()) +
                 ", or keep the rewritten program with -f=FILE.");
  }
  if (options.brave || options.cautious) {
    const bool result = reader.result;
    bool witnessed = (options.brave && result) || (options.cautious && !result);
    if (!options.json) {
      // Only a witness proves a verdict when a bundled solver's search was cut short.
      if (!witnessed && cutShort) {
        writeOutLine("unknown: the search was not complete.");
      } else {
        writeOutLine(result ? "true." : "false.");
        if (witnessed) writeOutLine(reader.witness);
      }
    }
    reportQueryOutcome(reader, witnessed || !cutShort, kept);
  }
  if (options.verbose) writeOutLine("");
  if (options.clingoExitCodes && evaluated) {
    status = clingoExitStatus(status, reader.reportedCount != 0, searchComplete, cutShort);
  }
  terminateRun(status);
}
