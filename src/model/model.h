#pragma once
// The process-wide program model: the symbol tables, the update sequence,
// the variables of the statement being read and the input's constraints.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/builtin.h"
#include "model/name_table.h"
#include "model/rule.h"

struct UpdateProgram {
  Term name;  // always the constant "evo"
  std::vector<Rule> rules;
};

struct UpdateSequence {
  std::vector<UpdateProgram> programs;
  std::size_t currentProgram = 0;
};

// Variables of one rule or constraint, numbered in order of first appearance.
struct VariableTable {
  std::unordered_map<std::string, int32_t> numbers;
  int32_t next = 0;
};

// Allocated once and never destroyed: ending the process does not spend time
// taking large tables apart.
extern ConstantTable& constants;
extern PredicateTable& predicates;
extern UpdateSequence& updateSequence;
extern VariableTable variables;
extern std::vector<Constraint>& rewrittenConstraints;
extern int builtinCount;
extern bool inputIsPropositional;

// Empties every table of the model, as at start-up.
void resetModel();

// No predicate has this index: what enterPredicate returns after a conflict.
inline constexpr int32_t noPredicate = -1;

// Enters or checks a predicate; a conflict (another arity, or an EDB
// predicate seen as IDB) writes its lines and gives noPredicate: the run
// must end with status 1.
int32_t enterPredicate(std::string_view name, int32_t arity, PredicateKind kind);
void registerBuiltins();

void startUpdateProgram();

Term makeTerm(std::string_view name);
Term freshVariable();
void resetVariables();
