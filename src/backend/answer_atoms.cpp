/*
 * Collects the current answer set's atoms in the shared answerNotes while keepAtoms is set,
 * rejections also in reading order. startAnswerAtoms has to precede each set's first
 * noteAnswerAtom, or two sets mix.
 */
#include "backend/answer_atoms.h"

#include "rewrite/generated_names.h"

AnswerNotes answerNotes;

void startAnswerAtoms() {
  if (!answerNotes.keepAtoms) return;
  answerNotes.current.atoms.clear();
  answerNotes.current.rejections.clear();
}

void noteAnswerAtom(const std::string& atom, std::string_view name) {
  if (!answerNotes.keepAtoms) return;
  if (isRejectionPredicate(name)) answerNotes.current.rejections.push_back(atom);
  answerNotes.current.atoms.insert(atom);
}

void noteReportedAnswerSet(const std::string& answerText, bool witnessTaken) {
  if (answerNotes.listener != nullptr) answerNotes.listener(answerText, witnessTaken);
}
