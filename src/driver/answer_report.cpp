#include "driver/answer_report.h"

#include "backend/answer_atoms.h"
#include "backend/explanation.h"
#include "driver/json_report.h"
#include "driver/options.h"
#include "base/output.h"

namespace {
// The atoms of the goal's witness, explained after the verdict.
AnswerAtoms& witnessAtoms = *new AnswerAtoms;

void onReported(const std::string& answerText, bool witnessTaken) {
  const bool query = options.brave || options.cautious;
  if (witnessTaken && options.explain) witnessAtoms = answerNotes.current;
  std::vector<RejectedRule> rejected;
  if (options.explain && (options.json || !query)) rejected = explainAnswerSet(answerNotes.current);
  if (options.json) {
    writeJsonWitness(answerText, options.explain ? &rejected : nullptr);
  } else if (options.explain && !query) {
    for (const std::string& line : explanationLines(rejected)) writeOutLine(line);
  }
}
}  // namespace

void startAnswerReport() {
  if (!options.json && !options.explain) return;
  answerNotes.keepAtoms = options.explain;
  answerNotes.listener = onReported;
}

void reportQueryOutcome(bool result, bool known, const std::string& witness) {
  const bool shown = (options.brave && result) || (options.cautious && !result);
  std::vector<RejectedRule> rejected;
  if (options.explain && shown && !witness.empty()) rejected = explainAnswerSet(witnessAtoms);
  if (options.json) {
    noteJsonQuery(known ? std::optional<bool>(result) : std::nullopt, shown ? witness : std::string(),
                  options.explain ? &rejected : nullptr);
  } else if (options.explain && shown && !witness.empty()) {
    for (const std::string& line : explanationLines(rejected)) writeOutLine(line);
  }
}
