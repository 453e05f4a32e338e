#pragma once
// -explain: which rules an answer set rejects and which newer rules reject
// them. A rejection atom rej_Pi_Rj(v0,...) of the answer set names rule j of
// program i and the values of its variables X0, X1, ...; the rules that
// reject that instance are the rules of newer programs whose head, with the
// same arguments, is the complement of its head and that are applied in the
// answer set: their body holds for some values and they are not rejected
// themselves. The lean mode's rejection shared by the ground facts of one
// head predicate and program has their head's arguments instead, and each
// fact with those arguments is listed.
#include <string>
#include <vector>

#include "backend/answer_atoms.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"

struct RuleReference {
  unsigned program = 0;  // 0 for the oldest
  unsigned rule = 0;     // its place in its program, from 0
  std::string file;
  unsigned line = 0;
  std::string text;  // as read, with this instance's values for its variables
};

struct RejectedRule {
  RuleReference rule;
  std::string rejection;  // the rejection atom as the answer set holds it
  std::vector<RuleReference> rejectedBy;
};

// Takes the rules as read from the sequence, where the rewriting leaves
// them under -explain.
void keepRulesForExplanation(UpdateSequence& sequence);

// The answer set's rejected rules in program and rule order (instances of
// one rule in the order the answer set lists them); rewritten is the
// program the answer set is of.
std::vector<RejectedRule> explainAnswerSet(const AnswerAtoms& answer, const RewrittenProgram& rewritten);

// One line for each rejected rule, or the one line that says none is.
std::vector<std::string> explanationLines(const std::vector<RejectedRule>& rejected);
