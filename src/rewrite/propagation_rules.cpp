// For each handled predicate p, from the newest level down:
//   p_P(i-1)(X) :- p_Pi(X).     -p_P(i-1)(X) :- -p_Pi(X).     (i >= 1)
//   p(X) :- p_P0(X).            -p(X) :- -p_P0(X).            (i = 0)
#include "rewrite/propagation_rules.h"

#include "driver/options.h"
#include "model/model.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"

namespace {
bool qualifies(const std::string& name) {
  return options.rewriteMode == RewriteMode::Succinct ? hasUpdatePredicate(name) : isUserPredicate(name);
}

// -q is left to q when q handles the pair itself.
bool leftToPositive(const std::string& name) {
  if (name.empty() || name[0] != '-') return false;
  std::string positiveName = name.substr(1);
  if (!contains(predicates, positiveName)) return false;
  return options.rewriteMode == RewriteMode::Plain || hasUpdatePredicate(positiveName);
}

Atom enteredAtom(const std::string& name, const std::optional<TermList>& vars, int32_t arity) {
  return makeAtom(enterGeneratedPredicate(name, arity), vars);
}
}  // namespace

void addPropagationRules(unsigned programCount) {
  // The walk is over the live table: names entered behind the current one
  // are met later in the same walk.
  walkInNameOrder(predicates, [programCount](int32_t index) {
    const std::string& name = nameOf(predicates, index);
    if (!qualifies(name) || leftToPositive(name)) return;
    int32_t arity = arityOf(predicates, index);
    for (unsigned level = programCount; level-- > 0;) addLevelPropagation(name, level, arity);
  });
}

void addLevelPropagation(const std::string& name, unsigned level, int32_t arity) {
  auto vars = variableList(arity);
  if (level >= 1) {
    Atom body = enteredAtom(updatePredicate(name, level, arity), vars, arity);
    Atom head = enteredAtom(updatePredicate(name, level - 1, arity), vars, arity);
    addPropagationRule(head, body);
    Atom complementBody = enteredAtom(complementUpdatePredicate(name, level, arity), vars, arity);
    Atom complementHead = enteredAtom(complementUpdatePredicate(name, level - 1, arity), vars, arity);
    addPropagationRule(complementHead, complementBody);
  } else {
    Atom body = enteredAtom(updatePredicate(name, 0, arity), vars, arity);
    Atom head = enteredAtom(name, vars, arity);
    addPropagationRule(head, body);
    Atom complementBody = enteredAtom(complementUpdatePredicate(name, 0, arity), vars, arity);
    Atom complementHead = enteredAtom(complementName(name), vars, arity);
    addPropagationRule(complementHead, complementBody);
  }
}

void addPropagationRule(const Atom& head, const Atom& body) {
  Rule rule;
  rule.head.emplace();
  rule.head->push_back(head);
  rule.body = makeBody(positive(body));
  rewrittenRules.push_back(std::move(rule));
  traceAdded("propagation rule", rewrittenRules.back(), toRewrittenRules);
}
