// Reading the inputs: the files in command-line order, then standard input.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/memory_policy.h"
#include "base/output.h"
#include "base/work_crew.h"
#include "driver/command_line.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"
#include "input/constant_definitions.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parallel_reading.h"
#include "input/parse_input.h"
#include "model/source_files.h"

namespace {
// Ends the run when an input could not be opened or had counted errors:
// what was read is not what the user meant to evaluate.
void stopAfterInputProblems(const Reporter& reporter, const Diagnostics& diagnostics, unsigned unopened) {
  if (unopened != 0) endRunWith(reporter, Failure{2, "Aborting due to input files that cannot be opened."});
  if (diagnostics.errorCount != 0) endRunWith(reporter, Failure{1, "Aborting due to parser errors."});
}
}  // namespace

void readInputs(const RunPlan& plan, const Reporter& reporter, Model& model, InputFiles& inputs, WorkCrew& crew) {
  Lexer lexer;
  Diagnostics diagnostics;
  const InputSettings& settings = plan.input;
  if (plan.verbose) diagnostics.reportingProgram = plan.programName;
  unsigned unopened = 0;
  for (const std::string& file : plan.inputFiles) {
    diagnostics.fileName = file;
    diagnostics.line = 0;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const std::string reason = std::strerror(errno);
      reportInputError(diagnostics, isOptionName(diagnostics.fileName)
                                        ? "can't open input: " + reason + " (options must come before the file names)"
                                        : "can't open input: " + reason);
      ++unopened;
      continue;
    }
    struct stat status {};
    const bool known = fstat(fd, &status) == 0;
    if (known) inputs.files.push_back({diagnostics.fileName, status.st_dev, status.st_ino});
    if (plan.verbose) writeOutLine("Reading \"" + diagnostics.fileName + "\"");
    startSourceFile(model.sourceFiles, diagnostics.fileName);
    diagnostics.line = 1;
    const std::string label = "\"" + diagnostics.fileName + "\"";
    // What reading writes as it goes is written in order: -v and -debug read so.
    ParallelReading parallel;
    if (known && S_ISREG(status.st_mode) && !plan.verbose && !plan.debug) {
      parallel = parallelReadingFor(static_cast<uint64_t>(status.st_size), defaultCrewSize());
    }
    Outcome failure;
    if (parallel.workers > 0) {
      keepFreedMemoryShort(parallel.partBytes);
      failure = readFileInParallel(fd, static_cast<uint64_t>(status.st_size), label, lexer, model, diagnostics,
                                   settings, parallel, crew);
      giveBackFreedMemory();
    } else {
      startLexer(lexer, fd, label);
      failure = parseInput(lexer, model, diagnostics, settings);
    }
    close(fd);
    if (failure) endRunWith(reporter, *failure);
  }
  // Standard input is read and checked too before the run stops, so that
  // all problems are shown at once.
  if (!plan.readStdin) stopAfterInputProblems(reporter, diagnostics, unopened);
  if (plan.readStdin) {
    // Standard input redirected from a file is that file: -f= must not
    // overwrite it.
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
      inputs.files.push_back({"standard input", status.st_dev, status.st_ino});
    }
    diagnostics.fileName = "standard input";
    diagnostics.line = 1;
    startStandardInput(model.sourceFiles);
    startLexer(lexer, STDIN_FILENO, "standard input");
    if (Outcome failure = parseInput(lexer, model, diagnostics, settings)) endRunWith(reporter, *failure);
    stopAfterInputProblems(reporter, diagnostics, unopened);
  }
  applyConstants(model, settings.constantOverrides);
}
