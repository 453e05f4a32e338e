#include "input/acceptance.h"

#include "input/diagnostics.h"
#include "model/model.h"

namespace {
bool isComparison(const Atom& atom) {
  return atom.predicate >= 0 && atom.predicate < builtinTotal && atom.predicate < count(predicates) &&
         kindOf(predicates, atom.predicate) == PredicateKind::BuiltIn &&
         isComparison(static_cast<Builtin>(atom.predicate));
}

bool isBinding(const Literal& literal) { return !literal.negated && !isComparison(literal.atom); }

bool hasArgument(const Atom& atom, const Term& term) {
  if (!atom.arguments) return false;
  for (const auto& argument : *atom.arguments) {
    if (argument == term) return true;
  }
  return false;
}

bool variablesBound(const Atom& atom, const Body& body) {
  if (!atom.arguments) return true;
  for (const auto& argument : *atom.arguments) {
    if (argument.kind == TermKind::Variable && !isBound(body, argument)) return false;
  }
  return true;
}
}  // namespace

bool isBound(const Body& body, const Term& term) {
  for (const auto& literal : body.literals) {
    if (isBinding(literal) && hasArgument(literal.atom, term)) return true;
  }
  return false;
}

namespace {
bool isSafeBody(const Body& body) {
  for (const auto& literal : body.literals) {
    if (!isBinding(literal) && !variablesBound(literal.atom, body)) return false;
  }
  return true;
}
}  // namespace

namespace {
bool isSafeRule(const Rule& rule) {
  if (rule.head) {
    for (const auto& atom : *rule.head) {
      if (!atom.arguments) continue;
      for (const auto& argument : *atom.arguments) {
        if (argument.kind != TermKind::Variable) continue;
        if (!rule.body || !isBound(*rule.body, argument)) return false;
      }
    }
  }
  return !rule.body || isSafeBody(*rule.body);
}
}  // namespace

void acceptRule(Rule rule) {
  if (!isSafeRule(rule)) {
    reportCountedError("Rule is not safe");
  } else if (rule.head && rule.head->size() > 1) {
    reportCountedError("Can't handle disjunctive rules in update programs");
  } else {
    updateSequence.programs[updateSequence.currentProgram].rules.push_back(std::move(rule));
  }
}

void acceptConstraint(Body body) {
  if (!isSafeBody(body)) {
    reportCountedError("Constraint is not safe");
  } else {
    rewrittenConstraints.push_back(Constraint{std::move(body)});
  }
}
