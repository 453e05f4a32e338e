#include "input/acceptance.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/diagnostics.h"
#include "model/model.h"

namespace {
bool isComparison(const PredicateTable& predicates, const Atom& atom) {
  return atom.predicate >= 0 && atom.predicate < builtinTotal && atom.predicate < count(predicates) &&
         kindOf(predicates, atom.predicate) == PredicateKind::BuiltIn &&
         isComparison(static_cast<Builtin>(atom.predicate));
}

bool isBinding(const PredicateTable& predicates, const Literal& literal) {
  return !literal.negated && !isComparison(predicates, literal.atom);
}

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

  // The first variable of the atom that is not bound, if any.
  std::optional<int32_t> unboundArgument(const Atom& atom) const {
    if (!atom.arguments) return std::nullopt;
    for (const Term& argument : *atom.arguments) {
      if (argument.kind == TermKind::Variable && !flags_[argument.value]) return argument.value;
    }
    return std::nullopt;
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

void markBinding(const PredicateTable& predicates, BoundVariables& bound, const Body& body) {
  for (const Literal& literal : body.literals) {
    if (isBinding(predicates, literal)) bound.markArguments(literal.atom);
  }
}

// A variable of a literal that binds nothing and is not bound by another
// one, if any.
std::optional<int32_t> unboundInOthers(const PredicateTable& predicates, const BoundVariables& bound,
                                       const Body& body) {
  for (const Literal& literal : body.literals) {
    if (isBinding(predicates, literal)) continue;
    if (std::optional<int32_t> unbound = bound.unboundArgument(literal.atom)) return unbound;
  }
  return std::nullopt;
}

// The variable that makes the statement unsafe, if any: the first one
// met in the head, then in the literals that bind nothing.
std::optional<int32_t> unsafeVariableOfBody(const PredicateTable& predicates, const Body& body) {
  BoundVariables bound(variableCount(body));
  markBinding(predicates, bound, body);
  return unboundInOthers(predicates, bound, body);
}

std::optional<int32_t> unsafeVariableOfRule(const PredicateTable& predicates, const Rule& rule) {
  std::span<const Atom> head;
  if (rule.head) head = *rule.head;
  BoundVariables bound(std::max(variableCount(head), rule.body ? variableCount(*rule.body) : 0));
  if (rule.body) markBinding(predicates, bound, *rule.body);
  for (const Atom& atom : head) {
    if (std::optional<int32_t> unbound = bound.unboundArgument(atom)) return unbound;
  }
  if (!rule.body) return std::nullopt;
  return unboundInOthers(predicates, bound, *rule.body);
}

// "Rule is not safe: no positive body literal binds X"; an anonymous
// variable is shown as written, "_".
std::string unsafeMessage(std::string_view statement, const VariableTable& variables, int32_t variable) {
  std::string_view name = variableName(variables, variable);
  return std::string(statement) + " is not safe: no positive body literal binds " +
         std::string(name.empty() ? "_" : name);
}
}  // namespace

void acceptRule(Model& model, Rule rule, const VariableTable& variables, Diagnostics& diagnostics) {
  if (std::optional<int32_t> unsafe = unsafeVariableOfRule(model.predicates, rule)) {
    reportCountedError(diagnostics, unsafeMessage("Rule", variables, *unsafe));
  } else if (rule.head && rule.head->size() > 1) {
    reportCountedError(diagnostics, "Can't handle disjunctive rules in update programs");
  } else {
    UpdateSequence& sequence = model.updateSequence;
    appendRule(sequence.programs[sequence.currentProgram].rules, rule);
  }
}

void acceptConstraint(Model& model, Body body, const VariableTable& variables, Diagnostics& diagnostics) {
  if (std::optional<int32_t> unsafe = unsafeVariableOfBody(model.predicates, body)) {
    reportCountedError(diagnostics, unsafeMessage("Constraint", variables, *unsafe));
  } else {
    model.rewrittenConstraints.push_back(Constraint{std::move(body)});
  }
}
