#include "model/model.h"

#include "base/output.h"

ConstantTable& constants = *new ConstantTable;
PredicateTable& predicates = *new PredicateTable;
UpdateSequence& updateSequence = *new UpdateSequence;
VariableTable variables;
std::vector<Constraint>& rewrittenConstraints = *new std::vector<Constraint>;
int builtinCount = 0;
bool inputIsPropositional = true;

void resetModel() {
  constants = ConstantTable{};
  predicates = PredicateTable{};
  updateSequence = UpdateSequence{};
  variables = VariableTable{};
  rewrittenConstraints.clear();
  builtinCount = 0;
  inputIsPropositional = true;
}

int32_t enterPredicate(std::string_view name, int32_t arity, PredicateKind kind) {
  InsertResult result = insert(predicates, name, arity, kind);
  if (result.ok) return result.index;
  std::string text(name);
  if (arityOf(predicates, result.index) != arity) {
    writeErrLine(text + ", first used with arity " + std::to_string(arityOf(predicates, result.index)) +
                 ", now seen with arity " + std::to_string(arity) + ".");
  }
  if (kindOf(predicates, result.index) == PredicateKind::EDB) {
    writeErrLine(text + ", first used as EDB predicate, now seen as IDB predicate.");
  }
  return noPredicate;
}

void registerBuiltins() {
  for (const auto& builtin : builtinPredicates) insert(predicates, builtin.name, builtin.arity, PredicateKind::BuiltIn);
  builtinCount = builtinTotal;
}

void startUpdateProgram() {
  UpdateProgram program;
  program.name = Term{TermKind::Constant, intern(constants, "evo")};
  updateSequence.programs.push_back(std::move(program));
  updateSequence.currentProgram = updateSequence.programs.size() - 1;
}

Term makeTerm(std::string_view name) {
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') {
    auto [entry, added] = variables.numbers.try_emplace(std::string(name), variables.next);
    if (added) ++variables.next;
    return Term{TermKind::Variable, entry->second};
  }
  return Term{TermKind::Constant, intern(constants, name)};
}

Term freshVariable() { return Term{TermKind::Variable, variables.next++}; }

void resetVariables() {
  variables.numbers.clear();
  variables.next = 0;
}
