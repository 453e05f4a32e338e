#include "input/diagnostics.h"

#include "base/output.h"

void reportInputError(Diagnostics& diagnostics, std::string_view message) {
  if (diagnostics.withhold) {
    diagnostics.withheld = true;
    return;
  }
  std::string line;
  const bool named = diagnostics.reportingProgram.has_value();
  if (named) {
    line += *diagnostics.reportingProgram;
    line += " (";
  }
  if (!diagnostics.fileName.empty()) {
    line += diagnostics.fileName;
    line += ": ";
  }
  // Line 0: about a file that was never read, such as one that cannot be
  // opened.
  if (diagnostics.line != 0 || diagnostics.fileName.empty()) {
    line += "line ";
    line += std::to_string(diagnostics.line);
  } else {
    line.resize(line.size() - 2);
  }
  if (named) line += ")";
  line += ": ";
  line += message;
  line += ".";
  if (diagnostics.kept != nullptr) {
    diagnostics.kept->push_back(KeptDiagnostic{diagnostics.fileName, diagnostics.line, std::move(line)});
    return;
  }
  writeErrLine(line);
}

void reportCountedError(Diagnostics& diagnostics, std::string_view message) {
  reportInputError(diagnostics, message);
  ++diagnostics.errorCount;
}
