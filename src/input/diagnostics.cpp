#include "input/diagnostics.h"

#include "base/output.h"

unsigned errorCount = 0;
std::string currentFileName;
unsigned currentLine = 0;
std::optional<std::string> reportingProgram;

void reportInputError(std::string_view message) {
  std::string line;
  const bool named = reportingProgram.has_value();
  if (named) {
    line += *reportingProgram;
    line += " (";
  }
  if (!currentFileName.empty()) {
    line += currentFileName;
    line += ": ";
  }
  line += "line ";
  line += std::to_string(currentLine);
  if (named) line += ")";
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
  reportingProgram.reset();
}
