// For each handled predicate p, from the newest level down:
//   p_P(i-1)(X) :- p_Pi(X).     -p_P(i-1)(X) :- -p_Pi(X).     (i >= 1)
//   p(X) :- p_P0(X).            -p(X) :- -p_P0(X).            (i = 0)
#include "rewrite/propagation_rules.h"

#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"

namespace {
void addLevelPropagation(int32_t predicate, unsigned level, int32_t arity, const RewriteSettings& settings);

bool qualifies(const std::string& name, RewriteMode mode) {
  return mode == RewriteMode::Succinct ? hasUpdatePredicate(name) : isUserPredicate(name);
}

// -q is left to q when q handles the pair itself.
bool leftToPositive(const std::string& name, RewriteMode mode) {
  if (name.empty() || name[0] != '-') return false;
  std::string positiveName = name.substr(1);
  if (!contains(predicates, positiveName)) return false;
  return mode == RewriteMode::Plain || hasUpdatePredicate(positiveName);
}

Atom enteredAtom(const std::string& name, const std::optional<TermList>& vars, int32_t arity) {
  return makeAtom(enterGeneratedPredicate(name, arity), vars);
}
}  // namespace

void addPropagationRules(unsigned programCount, const RewriteSettings& settings) {
  // The walk is over the live table: names entered behind the current one
  // are met later in the same walk.
  walkInNameOrder(predicates, [programCount, &settings](int32_t index) {
    if (rewriteFailure) return;
    const std::string& name = nameOf(predicates, index);
    if (!qualifies(name, settings.mode) || leftToPositive(name, settings.mode)) return;
    int32_t arity = arityOf(predicates, index);
    for (unsigned level = programCount; level-- > 0;) addLevelPropagation(index, level, arity, settings);
  });
}

namespace {
void addLevelPropagation(int32_t predicate, unsigned level, int32_t arity, const RewriteSettings& settings) {
  auto vars = variableList(arity);
  auto update = [&vars, predicate, arity](bool complement, unsigned at) {
    return makeAtom(updatePredicateOf(predicate, complement, at, arity), vars);
  };
  if (level >= 1) {
    Atom body = update(false, level);
    addPropagationRule(update(false, level - 1), body, settings);
    Atom complementBody = update(true, level);
    addPropagationRule(update(true, level - 1), complementBody, settings);
  } else {
    // The names are copied: entering the complement may move the table's lists.
    const std::string name = nameOf(predicates, predicate);
    Atom body = update(false, 0);
    Atom head = enteredAtom(name, vars, arity);
    addPropagationRule(head, body, settings);
    Atom complementBody = update(true, 0);
    Atom complementHead = enteredAtom(complementName(name), vars, arity);
    addPropagationRule(complementHead, complementBody, settings);
  }
}
}  // namespace

void addPropagationRule(const Atom& head, const Atom& body, const RewriteSettings& settings) {
  const Dialect dialect = settings.dialect;
  addElement(rewrittenRules, settings, "propagation rule", toRewrittenRules, [&](std::string& out) {
    printAtom(out, dialect, head);
    out += " :- ";
    printAtom(out, dialect, body);
    out += '.';
  });
}
