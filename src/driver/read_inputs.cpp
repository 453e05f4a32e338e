// Reading the inputs: the files in command-line order, then standard input.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/output.h"
#include "base/termination.h"
#include "driver/command_line.h"
#include "driver/options.h"
#include "driver/run_end.h"
#include "driver/run_sequence.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parse_input.h"
#include "model/source_files.h"

namespace {
// Ends the run when an input could not be opened or had counted errors:
// what was read is not what the user meant to evaluate.
void stopAfterInputProblems(const Diagnostics& diagnostics, unsigned unopened) {
  if (unopened != 0) {
    writeErrLine("Aborting due to input files that cannot be opened.");
    terminateRun(2);
  }
  if (diagnostics.errorCount != 0) {
    writeErrLine("Aborting due to parser errors.");
    terminateRun(1);
  }
}
}  // namespace

void readInputs(int argc, char** argv, int firstFile, Model& model, InputFiles& inputs) {
  Lexer lexer;
  Diagnostics diagnostics;
  const InputSettings settings = inputSettings();
  if (options.verbose) diagnostics.reportingProgram = options.programName;
  unsigned unopened = 0;
  for (int index = firstFile; index < argc; ++index) {
    diagnostics.fileName = argv[index];
    diagnostics.line = 0;
    int fd = open(argv[index], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      reportInputError(diagnostics, isOptionName(diagnostics.fileName)
                                        ? "can't open input (options must come before the file names)"
                                        : "can't open input");
      ++unopened;
      continue;
    }
    struct stat status {};
    if (fstat(fd, &status) == 0) inputs.files.push_back({diagnostics.fileName, status.st_dev, status.st_ino});
    if (options.verbose) writeOutLine("Reading \"" + diagnostics.fileName + "\"");
    startSourceFile(model.sourceFiles, diagnostics.fileName);
    diagnostics.line = 1;
    startLexer(lexer, fd, "\"" + diagnostics.fileName + "\"");
    Outcome failure = parseInput(lexer, model, diagnostics, settings);
    close(fd);
    if (failure) endRunWith(*failure);
  }
  stopAfterInputProblems(diagnostics, unopened);
  if (options.readStdin) {
    diagnostics.fileName.clear();
    diagnostics.line = 1;
    startSourceFile(model.sourceFiles, "stdin");
    startLexer(lexer, STDIN_FILENO, "standard input");
    if (Outcome failure = parseInput(lexer, model, diagnostics, settings)) endRunWith(*failure);
    stopAfterInputProblems(diagnostics, 0);
  }
}
