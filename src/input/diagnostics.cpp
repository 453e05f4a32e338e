#include "input/diagnostics.h"

#include "driver/options.h"
#include "driver/output.h"

unsigned errorCount = 0;
std::string currentFileName;
unsigned currentLine = 0;

void reportInputError(std::string_view message) {
  std::string line;
  if (options.verbose) {
    line += options.programName;
    line += " (";
  }
  if (!currentFileName.empty()) {
    line += currentFileName;
    line += ": ";
  }
  line += "line ";
  line += std::to_string(currentLine);
  if (options.verbose) line += ")";
  line += ": ";
  line += message;
  line += ".";
  writeErrLine(line);
}

void reportCountedError(std::string_view message) {
  reportInputError(message);
  ++errorCount;
}

void resetDiagnostics() {
  errorCount = 0;
  currentFileName.clear();
  currentLine = 0;
}
