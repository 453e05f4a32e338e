#include "input/diagnostics.h"

#include "base/output.h"

namespace {
// Control bytes of the input (or of a file's name) would act on the
// terminal, or cut the line short: they are shown escaped, as C writes them.
void appendShown(std::string& line, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      line += c;
      continue;
    }
    line += '\\';
    switch (byte) {
      case 0: line += '0'; break;
      case '\t': line += 't'; break;
      case '\n': line += 'n'; break;
      case '\r': line += 'r'; break;
      default:
        line += 'x';
        line += hex[byte >> 4];
        line += hex[byte & 0xf];
    }
  }
}
}  // namespace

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
    appendShown(line, diagnostics.fileName);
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
  appendShown(line, message);
  line += ".";
  if (diagnostics.kept != nullptr) {
    diagnostics.kept->push_back(KeptDiagnostic{diagnostics.fileName, diagnostics.line, std::move(line)});
    return;
  }
  writeErrLine(line);
}

// The count rises even when the message is withheld.
void reportCountedError(Diagnostics& diagnostics, std::string_view message) {
  reportInputError(diagnostics, message);
  ++diagnostics.errorCount;
}
