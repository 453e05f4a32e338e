#pragma once
// The program model of a run: the symbol tables, the update sequence, and
// the input's constraints.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/builtin.h"
#include "model/generated_predicates.h"
#include "model/name_table.h"
#include "model/rule.h"
#include "model/rule_store.h"
#include "model/source_files.h"

// An update program is its rules (32 bytes, with the rules of a small one
// in place); its name is always the constant "evo".
struct UpdateProgram {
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

// A constant's value from "#const NAME = TERM.", and where it was given.
struct ConstantDefinition {
  int32_t constant = 0;  // the name's index in the constant table
  Term value;
  uint32_t file = 0;
  uint32_t line = 0;
};

// Where the input first used a predicate: its input (an index into the
// source files) and line; line 0 when not known (a built-in, or a
// predicate the input did not enter).
struct FirstUse {
  uint32_t file = 0;
  uint32_t line = 0;
};

// What a run reads and builds on, owned by the run and handed to each step.
// The generated predicates' texts mirror the tables of the same model, so a
// model stays where it was made.
struct Model {
  Model() {
    generated.texts.predicateTable = &predicates;
    generated.texts.constantTable = &constants;
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  ConstantTable constants;
  PredicateTable predicates;
  // The predicates the rewriting generates, named with the tables above.
  GeneratedPredicates generated;
  UpdateSequence updateSequence;
  std::vector<Constraint> rewrittenConstraints;
  int builtinCount = 0;
  uint32_t builtinsUsed = 0;  // a bit for each Builtin the input's statements use
  // "#const NAME = TERM." of every input, in reading order; applied to the
  // whole sequence once everything is read.
  std::vector<ConstantDefinition> constantDefinitions;
  bool inputIsPropositional = true;
  SourceFiles sourceFiles;
  // By predicate index, up to the last one the input entered: what an
  // arity conflict names beside the use that conflicts.
  std::vector<FirstUse> firstUses;
};

// No predicate has this index: what enterPredicate returns after a conflict.
inline constexpr int32_t noPredicate = -1;

// Enters or checks a predicate; a conflict (another arity, or an EDB
// predicate seen as IDB) writes its lines and gives noPredicate: the run
// must end with status 1.
int32_t enterPredicate(Model& model, std::string_view name, int32_t arity, PredicateKind kind);
// The line that reports a predicate met with another arity than at first.
std::string arityConflictLine(std::string_view name, int32_t first, int32_t now);
// The lines of a conflict of name with the predicate at index, and noPredicate.
int32_t reportPredicateConflict(const Model& model, std::string_view name, int32_t index, int32_t arity);
// The same with the key of name computed beforehand; inline, as the reader
// enters every atom's predicate through it.
inline int32_t enterPredicate(Model& model, std::string_view name, NameKey key, int32_t arity, PredicateKind kind) {
  InsertResult result = insert(model.predicates, name, key, arity, kind);
  if (result.ok) return result.index;
  return reportPredicateConflict(model, name, result.index, arity);
}
void registerBuiltins(Model& model);
void noteFirstUse(Model& model, int32_t predicate, FirstUse use);
FirstUse firstUseOf(const Model& model, int32_t predicate);
// The predicate table's names by index, for the listing of predicates: the
// built-ins listed only when used are left out unless the input uses them.
std::vector<std::string_view> listedPredicateNames(const Model& model);

void startUpdateProgram(Model& model);
// Gives back the memory of the update programs' rules, the constants and
// the input's constraints, once nothing reads them again; the predicates
// and the generated ones stay, for reading answer sets.
void releaseProgram(Model& model);

// A variable of the statement when name starts with an upper-case letter,
// else a constant.
Term makeTerm(Model& model, VariableTable& variables, std::string_view name);
// The same with the key of name computed beforehand when it is no variable;
// inline, as the reader makes every constant term through it.
inline Term makeTerm(Model& model, VariableTable& variables, std::string_view name, NameKey key) {
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') return makeTerm(model, variables, name);
  return Term{TermKind::Constant, intern(model.constants, name, key)};
}
// A variable of its own (an anonymous one).
Term freshVariable(VariableTable& variables);
// The name of the statement's variable numbered number; empty for an
// anonymous one.
std::string_view variableName(const VariableTable& variables, int32_t number);
// Empties the table for the next statement.
void clearVariables(VariableTable& variables);
