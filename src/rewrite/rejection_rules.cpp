// A rule p(t) :- B of level i is rejected when the complement of p holds at
// level i + 1 while B holds:
//   rej_Pi_Rj(X) :- B+, -p_P(i+1)(t), B-.
// With -min (and -strict, which adds eq_P(i+2)_R0) its rejection may only
// appear in a test model where the candidate rejects it too:
//   :- rej_Pi_Rj(X), [eq_P(i+2)_R0,] not mrej_Pi_Rj(X).
#include "rewrite/rejection_rules.h"

#include "model/model.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"


void addRejectionRule(const Rule& rule, unsigned level, unsigned ruleNumber,
                      const std::optional<TermList>& vars, const RewriteSettings& settings) {
  auto arity = static_cast<int32_t>(vars ? vars->size() : 0);
  std::string rejection = rejectionPredicate(level, ruleNumber, arity);
  int32_t rejectionIndex = enterGeneratedPredicate(rejection, arity);
  rejectionPredicates.push_back(RejectionPredicate{rejection, level, arity});

  const Atom& head = rule.head->front();
  const std::string& headName = nameOf(predicates, head.predicate);
  auto headArity = static_cast<int32_t>(head.arguments ? head.arguments->size() : 0);

  Rule rejectionRule;
  rejectionRule.head.emplace();
  rejectionRule.head->push_back(makeAtom(rejectionIndex, vars));
  rejectionRule.body = rule.body ? *rule.body : Body{};
  std::string complement = complementUpdatePredicate(headName, level + 1, headArity);
  int32_t complementIndex = enterGeneratedPredicate(complement, headArity);
  addLiteral(*rejectionRule.body, positive(makeAtom(complementIndex, head.arguments)));

  rewrittenRules.push_back(rejectionRule);
  traceAdded(settings, "rejection rule", rejectionRule, toRewrittenRules);

  if (testsMinimality(settings)) addRejectionConstraint(rejection, level + 1, arity, settings);
}

void addRejectionConstraint(const std::string& rejection, unsigned level, int32_t arity,
                            const RewriteSettings& settings) {
  auto vars = variableList(arity);
  std::string minimality = minimalityRejectionPredicate(rejection, arity);
  int32_t minimalityIndex = enterGeneratedPredicate(minimality, arity);
  Constraint constraint;
  addLiteral(constraint.body, negative(makeAtom(minimalityIndex, vars)));
  int32_t rejectionIndex = enterGeneratedPredicate(rejection, arity);
  addLiteral(constraint.body, positive(makeAtom(rejectionIndex, vars)));
  if (settings.strict) {
    int32_t equalityIndex = enterGeneratedPredicate(equalityPredicate(level + 1, 0), 0);
    addLiteral(constraint.body, positive(makeAtom(equalityIndex)));
  }
  globalMinimalityConstraints.push_back(constraint);
  traceAdded(settings, "minimaltiy (strictness) rejction constraint", constraint, toGlobalMinimalityConstraints);
}
