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
#include "driver/program_memory.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"
#include "model/generated_names.h"

namespace {
void sayWhichPath(const RunPlan& plan) {
  std::string updates = plan.strict ? "strict minimal" : "minimal";
  if (plan.minimality == MinimalityPath::SingleRun) {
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
unsigned long candidateNumberOf(const std::string& input, const std::string& programFile) {
  PathParts in = splitPath(input);
  PathParts program = splitPath(programFile);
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

// Without -integral a candidate's test program may be written beside the
// program file, whichever path the plan takes.
Outcome refuseInputAsProgramFile(const RunPlan& plan, const InputFiles& inputs) {
  const std::string& file = plan.keptProgramFile;
  struct stat status {};
  bool exists = stat(file.c_str(), &status) == 0;
  // The solver reads the program back from the file: a device, a pipe or
  // a standard stream gives it something else, or nothing, or its own
  // output.
  if (exists && (!S_ISREG(status.st_mode) || isStandardStream(status)) && !plan.evaluatorPath.empty()) {
    return Failure{1, "-f=" + file +
                          " is not a regular file of its own, and the evaluation program reads the rewritten program "
                          "back from it. Aborting."};
  }
  // Only candidate testing writes candidate files beside it.
  const bool candidates = plan.minimality == MinimalityPath::Candidates;
  for (const auto& input : inputs.files) {
    if (exists && isFileOf(input, status)) {
      return Failure{1, "-f=" + file + " names the input file " + input.name +
                            ", which the rewritten program would overwrite. Aborting."};
    }
    unsigned long number = candidates ? candidateNumberOf(input.name, file) : 0;
    if (number != 0) {
      return Failure{1, "-f=" + file + " would keep the test program of candidate " + std::to_string(number) +
                            " in the input file " + input.name + ". Aborting."};
    }
  }
  return std::nullopt;
}
}  // namespace

void openProgramFileEarly(const RunPlan& plan, const InputFiles& inputs, RewrittenProgram& rewritten,
                          std::string& programFile) {
  // Candidate tests write the rules again and -debug lists them; a run that
  // may de-clash names may fail while rewriting, which must leave an
  // existing -f= file as it was.
  if (plan.minimality != MinimalityPath::None || plan.debug || mayDeclash(rewritten.names, rewritten.model)) return;
  const EvaluationSettings& settings = plan.evaluation;
  if (!plan.keptProgramFile.empty()) {
    // Only a regular file that takes no other output: a device, a pipe or
    // the file of standard output would get the text before the messages of
    // the rewriting. An input is refused later, untouched.
    struct stat status {};
    if (stat(programFile.c_str(), &status) == 0 &&
        (!S_ISREG(status.st_mode) || isInput(inputs, status) || isStandardStream(status))) {
      return;
    }
    openProgramFile(settings, rewritten, programFile);
    return;
  }
  // A failure here is met again, and reported, where the file is made
  // otherwise.
  if (chooseProgramFile(programFile)) {
    programFile.clear();
    return;
  }
  if (!openProgramFile(settings, rewritten, programFile)) {
    removeTemporaryFile(programFile);
    programFile.clear();
  }
}

Outcome evaluateRewritten(const RunPlan& plan, const Reporter& reporter, const InputFiles& inputs, KeptRules& kept,
                          RewrittenProgram& rewritten, std::string& programFile, Evaluation& evaluation) {
  evaluation = Evaluation{};
  const bool keptFile = !plan.keptProgramFile.empty();
  if (keptFile) {
    if (Outcome failure = refuseInputAsProgramFile(plan, inputs)) return failure;
  }
  if (!keptFile && programFile.empty()) {
    if (Outcome failure = chooseProgramFile(programFile)) return failure;
  }
  // A caller that goes on after a failure leaves no temporary file behind.
  auto removeTemporary = [&]() {
    if (!keptFile && !programFile.empty()) removeTemporaryFile(programFile);
  };
  const EvaluationSettings& settings = plan.evaluation;
  const MinimalityPath path = plan.minimality;
  // On the single run the solver itself decides minimality: the program
  // file holds no test pieces, and the side file names the rejections.
  if (Outcome failure = writeProgram(settings, rewritten, programFile, false, nullptr)) {
    removeTemporary();
    return failure;
  }
  AnswerReader reader = makeAnswerReader(settings, rewritten);
  if (!plan.evaluatorPath.empty()) {
    std::string rejectionFile;
    EvaluatorCall call{plan.evaluatorPath, plan.evaluatorOptions, programFile, {}};
    if (path == MinimalityPath::SingleRun) {
      if (Outcome failure = writeRejectionFile(plan.dialect, rewritten.model, rejectionFile)) {
        removeTemporary();
        return failure;
      }
      call.minimalityArgument = (plan.strict ? "-strict=" : "-min=") + shellQuoted(rejectionFile);
    }
    // Candidate testing writes the rules again and reads constants, and
    // explanations show the rules with their values.
    if (path != MinimalityPath::Candidates && !plan.explain) releaseProgramModel(rewritten);
    if (path != MinimalityPath::None) {
      if (plan.verbose) sayWhichPath(plan);
      if (plan.evaluatorType != EvaluatorType::Unknown) startProgress(path == MinimalityPath::Candidates);
    }
    reader.candidateMode = path == MinimalityPath::Candidates;
    if (reader.candidateMode) reader.checkCandidate = candidateCheck(settings, rewritten, call);
    startAnswerReport(plan, reporter, reader, kept);
    int status = 0;
    Outcome failure = runEvaluator(settings, call, reader, status);
    endProgress();
    if (!rejectionFile.empty()) removeTemporaryFile(rejectionFile);
    if (failure) {
      removeTemporary();
      return failure;
    }
    if (status == 127 && (plan.evaluatorPath == "evo-tarn" || plan.evaluatorPath == "evo-brook")) {
      const std::string bundled = bundledSolverBeside(plan.programName, plan.evaluatorPath == "evo-brook");
      writeErrLine(plan.evaluatorPath + " is not on PATH; the bundled one is " + bundled + " (-p=" + bundled + ").");
    }
    evaluation.status = status;
    evaluation.cutShort = status == incompleteSearchStatus && namesBundledSolver(plan.evaluatorPath);
    evaluation.complete = plan.evaluatorType != EvaluatorType::Unknown && !reader.limitReached && !evaluation.cutShort;
    evaluation.evaluated = true;
    evaluation.answerSets = reader.reportedCount;
    reporter.searchEnd(SearchEnd{status, evaluation.complete, evaluation.cutShort});
    // An empty standard output would not tell "none" from "not run".
    if (evaluation.complete && status == 0 && reader.reportedCount == 0 && !plan.silent &&
        plan.query == QueryKind::None && plan.report == ReportKind::Text) {
      writeErrLine("No update answer set.");
    }
  } else if (!keptFile) {
    removeTemporaryFile(programFile);
    writeErrLine("Nothing was evaluated: name an evaluation program with -p=" +
                 bundledSolverBeside(plan.programName, plan.dialect == Dialect::Brook) +
                 ", or keep the rewritten program with -f=FILE.");
  }
  if (plan.query != QueryKind::None) {
    const bool result = reader.result;
    const bool witnessed = (plan.query == QueryKind::Brave && result) || (plan.query == QueryKind::Cautious && !result);
    // Only a witness proves a verdict when the search did not reach every
    // answer set: a bundled solver's time limit or interrupt, or -n=.
    reportQueryOutcome(plan, reporter, reader, witnessed || (!evaluation.cutShort && !reader.limitReached), kept);
  }
  return std::nullopt;
}

int runStatus(const RunPlan& plan, const Evaluation& evaluation) {
  if (!plan.clingoExitCodes || !evaluation.evaluated) return evaluation.status;
  return clingoExitStatus(evaluation.status, evaluation.answerSets != 0, evaluation.complete, evaluation.cutShort);
}

void evaluateAndFinish(const RunPlan& plan, const Reporter& reporter, const InputFiles& inputs, KeptRules& kept,
                       RewrittenProgram& rewritten, std::string& programFile) {
  Evaluation evaluation;
  if (Outcome failure = evaluateRewritten(plan, reporter, inputs, kept, rewritten, programFile, evaluation)) {
    endRunWith(reporter, *failure);
  }
  if (plan.verbose) writeOutLine("");
  terminateRun(runStatus(plan, evaluation));
}
