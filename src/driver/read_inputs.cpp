// Reading the inputs: the files in command-line order, then standard input.
#include <fcntl.h>
#include <unistd.h>

#include "driver/options.h"
#include "driver/output.h"
#include "driver/run_sequence.h"
#include "driver/termination.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parse_input.h"

void readInputs(int argc, char** argv, int firstFile) {
  Lexer lexer;
  for (int index = firstFile; index < argc; ++index) {
    currentFileName = argv[index];
    currentLine = 0;
    int fd = open(argv[index], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      reportInputError("can't open input");
      continue;
    }
    if (options.verbose) writeOutLine("Reading \"" + currentFileName + "\"");
    currentLine = 1;
    startLexer(lexer, fd, "\"" + currentFileName + "\"");
    parseInput(lexer);
    close(fd);
  }
  if (errorCount != 0) {
    writeErrLine("Aborting due to parser errors.");
    terminateRun(1);
  }
  if (options.readStdin) {
    currentFileName.clear();
    currentLine = 1;
    startLexer(lexer, STDIN_FILENO, "standard input");
    parseInput(lexer);
  }
}
