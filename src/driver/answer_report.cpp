/*
 * Joins reader and reporter: a callback set before the search passes on each reported answer set,
 * and the verdict is built from the reader's state afterwards.
 */
#include "driver/answer_report.h"

void startAnswerReport(const RunPlan& plan, const Reporter& reporter, AnswerReader& reader, KeptRules& kept) {
  reader.keepAtoms = plan.explain;
  const bool forGoal = plan.query != QueryKind::None;
  const bool explain = plan.explain;
  reader.onReported = [&reporter, &kept, &rewritten = reader.rewritten, forGoal, explain](
                          const std::string& answerText, bool lineEnded, const AnswerAtoms& atoms) {
    Explanation explanation;
    // Computed only if the reporter calls it, which must happen before this callback returns, as
    // atoms is held by reference.
    if (explain) explanation = [&]() { return explainAnswerSet(kept, atoms, rewritten); };
    reporter.answerSet(AnswerSetEvent{answerText, lineEnded, forGoal, atoms, std::move(explanation)});
  };
}

void reportQueryOutcome(const RunPlan& plan, const Reporter& reporter, const AnswerReader& reader, bool known,
                        KeptRules& kept) {
  const bool result = reader.result;
  QueryVerdict verdict;
  verdict.kind = plan.query;
  verdict.goal = plan.goal;
  if (known) verdict.value = result;
  // One answer set can prove a brave goal or refute a cautious one; the opposite results have no
  // single witness.
  verdict.witnessed = (plan.query == QueryKind::Brave && result) || (plan.query == QueryKind::Cautious && !result);
  verdict.witness = reader.witness;
  if (plan.explain) {
    verdict.explain = [&]() { return explainAnswerSet(kept, reader.witnessAtoms, reader.rewritten); };
  }
  reporter.verdict(verdict);
}
