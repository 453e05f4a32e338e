#pragma once
// Diagnostics about the input: "file: line N: message." on standard error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One diagnostic kept as a value (see Diagnostics::kept).
struct KeptDiagnostic {
  std::string fileName;
  unsigned line = 0;
  std::string text;  // the whole line as it would have been written
};

// Where reading stands and how many counted errors it met: owned by whoever
// reads, handed to the lexer, the parse actions and everyone that reports.
struct Diagnostics {
  unsigned errorCount = 0;
  std::string fileName;  // empty for standard input
  unsigned line = 0;
  // Set by the program that reads: with it, every line starts with
  // "PROGRAM (" and the place ends in ")".
  std::optional<std::string> reportingProgram;
  // Set while a part of an input is read ahead of the parts before it:
  // nothing is written, and withheld tells that something would have been
  // (the part is then read again in order, which writes it).
  bool withhold = false;
  bool withheld = false;
  // Set by a caller that hands diagnostics on as values (a library's
  // user): the lines go there instead of standard error.
  std::vector<KeptDiagnostic>* kept = nullptr;
};

// Writes one diagnostic line at the current place; it does not count it.
void reportInputError(Diagnostics& diagnostics, std::string_view message);
// Reports and counts.
void reportCountedError(Diagnostics& diagnostics, std::string_view message);
