/*
 * Classifies clingo's output one line at a time, carrying state in ClingoOutput because a model is
 * recognised only by the line before it.
 */
#include "solver/clingo_output.h"

#include "solver/answer_text.h"
#include "solver/minimal_script.h"

std::optional<std::string> readClingoLine(ClingoOutput& output, std::string_view line, const SymbolMap& symbols) {
  if (output.modelFollows) {
    output.modelFollows = false;
    // Models printed during the script's search are consumed but not returned.
    if (output.reporting) return answerSetText(line, symbols);
  } else if (line.starts_with("Answer: ")) {
    output.modelFollows = true;
  } else if (output.minimality && (line == reportMarker || line == searchMarker)) {
    output.reporting = line == reportMarker;
  } else if (line == interruptedMarker) {
    output.interrupted = true;
  } else if (line.starts_with("TIME LIMIT ") || line.starts_with("INTERRUPTED ")) {
    output.stopSummary = true;
  }
  return std::nullopt;
}
