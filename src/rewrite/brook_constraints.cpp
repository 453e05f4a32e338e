// For every predicate p of the table (generated ones included):
//   :- p(X), -p(X).          written  :- p(X), NEG_p(X).
#include "rewrite/brook_constraints.h"

#include "model/model.h"
#include "rewrite/generated_names.h"
#include "rewrite/rewritten_program.h"

namespace {
void addConsistencyConstraint(const std::string& name, int32_t arity, const RewriteSettings& settings);

bool skipped(int32_t index) {
  const std::string& name = nameOf(predicates, index);
  if (hasReservedPrefix(name)) return true;
  if (kindOf(predicates, index) == PredicateKind::BuiltIn) return true;
  return name.starts_with("-") && contains(predicates, std::string_view(name).substr(1));
}
}  // namespace

void addBrookConstraints(const RewriteSettings& settings) {
  walkInNameOrder(predicates, [&settings](int32_t index) {
    if (rewriteFailure || skipped(index)) return;
    addConsistencyConstraint(nameOf(predicates, index), arityOf(predicates, index), settings);
  });
}

namespace {
void addConsistencyConstraint(const std::string& name, int32_t arity, const RewriteSettings& settings) {
  auto vars = variableList(arity);
  Constraint constraint;
  addLiteral(constraint.body, positive(makeAtom(enterGeneratedPredicate(name, arity), vars)));
  addLiteral(constraint.body, positive(makeAtom(enterGeneratedPredicate(complementName(name), arity), vars)));
  rewrittenConstraints.push_back(constraint);
  traceAdded(settings, "constraint", constraint, toNoList);
}
}  // namespace
