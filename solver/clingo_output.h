#pragma once
// Reading clingo's text output line by line: the model line after each
// "Answer: N" becomes an answer set in the caller's terms; on the
// single-run minimality path only those between the script's report
// markers are answers.
#include <optional>
#include <string>
#include <string_view>

#include "solver/clingo_text.h"

struct ClingoOutput {
  bool minimality = false;  // the output of the minimality script
  bool modelFollows = false;
  bool reporting = true;     // outside the minimality script's search
  bool interrupted = false;  // the script's marker of an interrupted solve
  bool stopSummary = false;  // clingo's summary says a time limit or an interrupt ended the search
};

inline ClingoOutput clingoOutputOf(bool minimality) { return ClingoOutput{minimality, false, !minimality}; }

// The answer set the line completes, "{a, -b}"; none for any other line.
std::optional<std::string> readClingoLine(ClingoOutput& output, std::string_view line, const SymbolMap& symbols);
