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
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/answer_atoms.h"
#include "model/model.h"

struct RewrittenProgram;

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

struct RulePlace {
  unsigned program = 0;
  unsigned rule = 0;
};

// The rules of one head predicate, in program and rule order: those whose
// head starts with a variable, and the others by their head's first
// argument, so a rejection looks only at rules whose head can match it.
struct HeadRules {
  std::vector<RulePlace> general;
  std::unordered_map<std::string, std::vector<RulePlace>> byFirstArgument;
};

// The lean mode's rejections of the facts of one head predicate and level:
// by name, and by level and head predicate. Read from the rewriting's list
// when first needed.
struct FactsRejections {
  bool read = false;
  std::unordered_map<std::string, int32_t> headOf;
  std::unordered_map<uint64_t, std::string> byLevelAndHead;
};

// The rules as read, and for each head predicate the rules that have it:
// kept by the run for the explanations of its answer sets.
struct KeptRules {
  std::vector<RuleStore> programs;
  // Or the programs of a model that keeps its rules (a session's), read
  // where they are.
  const std::vector<UpdateProgram>* inPlace = nullptr;
  std::size_t indexed = 0;  // programs entered in byHead
  std::unordered_map<int32_t, HeadRules> byHead;
  FactsRejections facts;
};

// Takes the rules as read from the model's sequence into kept, where the
// rewriting leaves them under -explain.
void keepRulesForExplanation(KeptRules& kept, Model& model);
// Reads the rules where the model keeps them; called again after programs
// were appended, it indexes only those.
void keepRulesInPlace(KeptRules& kept, const Model& model);

// How the program an answer set is of names the rejections of its rules.
struct NamedRejection {
  RulePlace place;  // for a rejection shared by facts, the first of them
  std::optional<int32_t> factsHead;  // the head predicate of those facts
};
struct RejectionPredicateName {
  std::string name;
  bool ofFacts = false;  // shared by the facts of its head and program: the head's arguments
};
struct RejectionNaming {
  // The rule a rejection atom's predicate name stands for, if it is one.
  std::function<std::optional<NamedRejection>(std::string_view name)> read;
  // The rejection predicate of the rule at place, which has arity variables.
  std::function<RejectionPredicateName(RulePlace place, const Rule& rule, std::size_t arity)> nameOf;
  // How a rejected rule's entry names its rejection, if not as the answer
  // set holds it: a session's as a run on its sequence names it.
  std::function<RejectionPredicateName(RulePlace place, const Rule& rule, std::size_t arity)> reportedAs;
};

// The answer set's rejected rules in program and rule order (instances of
// one rule in the order the answer set lists them); rewritten is the
// program the answer set is of; kept holds its rules as read.
std::vector<RejectedRule> explainAnswerSet(KeptRules& kept, const AnswerAtoms& answer, RewrittenProgram& rewritten);
// The same for an answer set of a program whose rejections naming names.
std::vector<RejectedRule> explainRejections(KeptRules& kept, const Model& model, const AnswerAtoms& answer,
                                            const RejectionNaming& naming);

// The first of the facts of the program with the head predicate and these
// arguments, if one is.
std::optional<unsigned> firstFactWith(KeptRules& kept, const Model& model, unsigned program, int32_t predicate,
                                      const std::vector<std::string>& values);

// One line for each rejected rule, or the one line that says none is.
std::vector<std::string> explanationLines(const std::vector<RejectedRule>& rejected);
// A rule as those lines name it: "FILE:LINE (program N) TEXT".
std::string rulePlaceText(const RuleReference& reference);
