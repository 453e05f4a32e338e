#pragma once
// The process-wide program model: the symbol tables, the update sequence,
// and the input's constraints.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/builtin.h"
#include "model/name_table.h"
#include "model/rule.h"
#include "model/rule_store.h"

struct UpdateProgram {
  Term name;  // always the constant "evo"
  RuleStore rules;
};

struct UpdateSequence {
  std::vector<UpdateProgram> programs;
  std::size_t currentProgram = 0;
};

// Variables of one rule or constraint, numbered in order of first appearance.
// The reader keeps one for the statement it reads and empties it after each;
// its buffers keep their capacity, so a statement allocates nothing here.
struct VariableTable {
  struct Entry {
    uint32_t start;  // the name within names
    uint32_t length;
    uint32_t hash;
    int32_t number;
  };
  std::string names;  // the named variables' names, one after another
  std::vector<Entry> entries;
  // Once a statement has many named variables, an open-addressing index of
  // entries (-1: empty) keeps each look-up short.
  std::vector<int32_t> slots;
  int32_t next = 0;
};

// Allocated once and never destroyed: ending the process does not spend time
// taking large tables apart.
extern ConstantTable& constants;
extern PredicateTable& predicates;
extern UpdateSequence& updateSequence;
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
// The line that reports a predicate met with another arity than at first.
std::string arityConflictLine(std::string_view name, int32_t first, int32_t now);
// The same with the key of name computed beforehand.
int32_t enterPredicate(std::string_view name, NameKey key, int32_t arity, PredicateKind kind);
void registerBuiltins();

void startUpdateProgram();

// A variable of the statement when name starts with an upper-case letter,
// else a constant.
Term makeTerm(VariableTable& variables, std::string_view name);
// The same with the key of name computed beforehand when it is no variable.
Term makeTerm(VariableTable& variables, std::string_view name, NameKey key);
// A variable of its own (an anonymous one).
Term freshVariable(VariableTable& variables);
// Empties the table for the next statement.
void clearVariables(VariableTable& variables);
