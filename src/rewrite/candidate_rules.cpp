// For each rejection atom R of a candidate:
//   -min:     ok :- not R.                   -strict:  ok_PL :- eq_P(L+1)_R0, not R.
//   then:     mrej...(args) :- is_true.
// where L is 1 + the level of the rejected rule.
#include "rewrite/candidate_rules.h"

#include "model/generated_names.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"

void addCandidateModelRules(RewrittenProgram& rewritten, const Atom& rejection, std::vector<Rule>& candidateRules,
                            const RewriteSettings& settings) {
  // The index is tested first because only a generated predicate has a record to read.
  if (!isGeneratedIndex(rejection.predicate) ||
      generatedRecord(rewritten.model.generated, rejection.predicate).kind != GeneratedKind::Rejection) {
    return;
  }
  if (rejection.arguments) {
    for (const auto& term : *rejection.arguments) {
      // One variable among the arguments makes the atom non-ground, and it is ignored before any
      // name is made or rule added.
      if (term.kind == TermKind::Variable) return;
    }
  }
  Literal notRejected = negative(rejection);

  Rule first;
  first.head.emplace();
  first.body.emplace();
  if (settings.strict) {
    // For a rejection atom R of level 2, level is 3 and the rule is ok_P3 :- not R, eq_P4_R0, with
    // counters on the names if they clash.
    unsigned level = generatedRecord(rewritten.model.generated, rejection.predicate).level + 1;
    int32_t okLevel = okLevelPredicate(rewritten.names, rewritten.model, level);
    int32_t equalAbove = equalityPredicateOf(rewritten.names, rewritten.model, level + 1, 0);
    first.head->push_back(makeAtom(okLevel));
    addLiteral(*first.body, notRejected);
    addLiteral(*first.body, positive(makeAtom(equalAbove)));
  } else {
    first.head->push_back(makeAtom(okPredicateOf(rewritten.names, rewritten.model)));
    addLiteral(*first.body, notRejected);
  }
  candidateRules.push_back(first);
  traceAdded(rewritten, settings, "minimaltiy (strictness) rule", first, toCurrentModelRules);

  // An atom without an argument list counts as having none, to compare with the arity.
  auto argumentCount = static_cast<int32_t>(rejection.arguments ? rejection.arguments->size() : 0);
  int32_t minimalityIndex = minimalityRejectionOf(rewritten.names, rewritten.model, rejection.predicate,
                                                  predicateArity(rewritten.model.generated, rejection.predicate));
  if (predicateArity(rewritten.model.generated, minimalityIndex) != argumentCount) {
    // If the generated predicate of this name has another arity, enterGeneratedPredicate reports
    // the conflict, records a failure and returns 0; the rule is still added, so callers must look
    // at the recorded failure.
    minimalityIndex = enterGeneratedPredicate(rewritten.names, rewritten.model,
                                              predicateName(rewritten.model.generated, minimalityIndex), argumentCount);
  }
  int32_t truth = truthPredicate(rewritten.names, rewritten.model);
  Rule second;
  second.head.emplace();
  // The head repeats the rejection atom's arguments: rej_P2_R3(a) gives mrej_P2_R3(a) :- is_true.
  second.head->push_back(makeAtom(minimalityIndex, rejection.arguments));
  second.body = makeBody(positive(makeAtom(truth)));
  candidateRules.push_back(second);
  traceAdded(rewritten, settings, "minimaltiy (strictness) rule", second, toCurrentModelRules);
}
