/*
 * Decides whether a finished rule or constraint is stored or turned into a counted error. The
 * flags are sized from the highest variable number, then the binding literals set them, and only
 * then are the head atoms and the other literals checked. A variable may therefore be bound by a
 * literal that stands later in the body.
 */
#include "input/acceptance.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "input/diagnostics.h"
#include "model/model.h"

namespace {
bool isComparison(const Atom& atom) {
  // The bounds come first because kindOf needs a number inside the table. The kind is tested too,
  // since a low number can belong to an ordinary predicate when the built-ins are not in the
  // table.
  return atom.predicate >= 0 && atom.predicate < builtinTotal && atom.predicate < count(predicates) &&
         kindOf(predicates, atom.predicate) == PredicateKind::BuiltIn &&
         isComparison(static_cast<Builtin>(atom.predicate));
}

bool isBinding(const Literal& literal) { return !literal.negated && !isComparison(literal.atom); }

// Which variables of a statement are bound, by number; a statement numbers
// its variables from 0, so a flag per number serves. One pass marks, one
// pass checks: the test is linear in the size of the statement.
class BoundVariables {
 public:
  explicit BoundVariables(int32_t variables) {
    if (static_cast<std::size_t>(variables) > local_.size()) {
      heap_.assign(static_cast<std::size_t>(variables), 0);
      // Taken after assign, which allocates the storage that the flags live in.
      flags_ = heap_.data();
    }
  }
  // A copy's flags_ would still point into the local_ of the object it was copied from.
  BoundVariables(const BoundVariables&) = delete;
  BoundVariables& operator=(const BoundVariables&) = delete;

  void markArguments(const Atom& atom) {
    if (!atom.arguments) return;
    for (const Term& argument : *atom.arguments) {
      if (argument.kind == TermKind::Variable) flags_[argument.value] = 1;
    }
  }

  bool argumentsBound(const Atom& atom) const {
    if (!atom.arguments) return true;
    for (const Term& argument : *atom.arguments) {
      if (argument.kind == TermKind::Variable && !flags_[argument.value]) return false;
    }
    return true;
  }

 private:
  std::array<unsigned char, 64> local_{};
  std::vector<unsigned char> heap_;  // unused while the statement has at most 64 variables
  unsigned char* flags_ = local_.data();
};

// One more than the highest variable number the atoms use.
int32_t variableCount(std::span<const Atom> atoms) {
  // Gaps count as well, since flags are looked up by number: variables 0 and 3 give 4. Without
  // variables the result is 0.
  int32_t variables = 0;
  for (const Atom& atom : atoms) {
    if (!atom.arguments) continue;
    for (const Term& argument : *atom.arguments) {
      if (argument.kind == TermKind::Variable) variables = std::max(variables, argument.value + 1);
    }
  }
  return variables;
}

int32_t variableCount(const Body& body) {
  int32_t variables = 0;
  for (const Literal& literal : body.literals) {
    variables = std::max(variables, variableCount(std::span<const Atom>(&literal.atom, 1)));
  }
  return variables;
}

void markBinding(BoundVariables& bound, const Body& body) {
  for (const Literal& literal : body.literals) {
    if (isBinding(literal)) bound.markArguments(literal.atom);
  }
}

// Every variable of a literal that binds nothing is bound by another one.
bool othersBound(const BoundVariables& bound, const Body& body) {
  for (const Literal& literal : body.literals) {
    if (!isBinding(literal) && !bound.argumentsBound(literal.atom)) return false;
  }
  return true;
}

bool isSafeBody(const Body& body) {
  BoundVariables bound(variableCount(body));
  markBinding(bound, body);
  return othersBound(bound, body);
}

bool isSafeRule(const Rule& rule) {
  std::span<const Atom> head;
  if (rule.head) head = *rule.head;
  // The head counts too, because its variables are looked up even when the body lacks them. With
  // highest numbers 2 in the head and 1 in the body there are 3 flags; flag 2 stays 0 and the rule
  // is rejected.
  BoundVariables bound(std::max(variableCount(head), rule.body ? variableCount(*rule.body) : 0));
  if (rule.body) markBinding(bound, *rule.body);
  for (const Atom& atom : head) {
    if (!bound.argumentsBound(atom)) return false;
  }
  // A rule without a body has no flags set, so it gets this far only if its head has no variables.
  return !rule.body || othersBound(bound, *rule.body);
}
}  // namespace

void acceptRule(Rule rule, Diagnostics& diagnostics) {
  // Safety is tested first, so an unsafe rule with several head atoms is reported once, as unsafe.
  if (!isSafeRule(rule)) {
    reportCountedError(diagnostics, "Rule is not safe");
  } else if (rule.head && rule.head->size() > 1) {
    reportCountedError(diagnostics, "Can't handle disjunctive rules in update programs");
  } else {
    appendRule(updateSequence.programs[updateSequence.currentProgram].rules, rule);
  }
}

void acceptConstraint(Body body, Diagnostics& diagnostics) {
  if (!isSafeBody(body)) {
    reportCountedError(diagnostics, "Constraint is not safe");
  } else {
    rewrittenConstraints.push_back(Constraint{std::move(body)});
  }
}
