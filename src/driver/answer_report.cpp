/*
 * Connects explanations and JSON output to the answer reader. startAnswerReport installs a
 * callback that handles answer sets as they are reported, while reportQueryOutcome runs after the
 * search and works from the witness the reader kept. Both work out the rejected rules first, then
 * hand them to the JSON document or print them as lines.
 */
#include "driver/answer_report.h"

#include "backend/explanation.h"
#include "driver/json_report.h"
#include "driver/options.h"
#include "base/output.h"

namespace {
void onReported(const std::string& answerText, const AnswerAtoms& atoms, KeptRules& kept, RewrittenProgram& rewritten) {
  const bool query = options.brave || options.cautious;
  std::vector<RejectedRule> rejected;
  // A query without JSON gets no explanation here, as reportQueryOutcome prints the one for its
  // witness.
  if (options.explain && (options.json || !query)) rejected = explainAnswerSet(kept, atoms, rewritten);
  if (options.json) {
    // A null pointer says that no explanation was asked for, unlike an empty list.
    writeJsonWitness(answerText, options.explain ? &rejected : nullptr);
  } else if (options.explain && !query) {
    for (const std::string& line : explanationLines(rejected)) writeOutLine(line);
  }
}
}  // namespace

void startAnswerReport(AnswerReader& reader, KeptRules& kept) {
  if (!options.json && !options.explain) return;
  reader.keepAtoms = options.explain;
  reader.onReported = [&kept, &rewritten = reader.rewritten](const std::string& answerText, const AnswerAtoms& atoms) {
    onReported(answerText, atoms, kept, rewritten);
  };
}

void reportQueryOutcome(const AnswerReader& reader, bool known, KeptRules& kept) {
  const bool result = reader.result;
  const std::string& witness = reader.witness;
  // One answer set is enough to prove a brave yes or a cautious no, so only these outcomes have a
  // witness to show. A cautious yes rests on all answer sets and shows none.
  const bool shown = (options.brave && result) || (options.cautious && !result);
  std::vector<RejectedRule> rejected;
  if (options.explain && shown && !witness.empty()) {
    rejected = explainAnswerSet(kept, reader.witnessAtoms, reader.rewritten);
  }
  if (options.json) {
    noteJsonQuery(known ? std::optional<bool>(result) : std::nullopt, shown ? witness : std::string(),
                  options.explain ? &rejected : nullptr);
  } else if (options.explain && shown && !witness.empty()) {
    for (const std::string& line : explanationLines(rejected)) writeOutLine(line);
  }
}
