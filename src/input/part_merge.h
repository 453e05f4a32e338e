#pragma once
// Putting the parts of an input read on their own into the run's model, in
// input order: first their names, with the checks reading in order makes,
// then their rules, encoded with the run's indices on any thread and
// appended in order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "input/input_part.h"
#include "model/rule_store.h"

// Where the parts merged so far leave reading: the line it stands at, its
// position, and where the open program's rules end once every merged part
// has its rules there.
struct MergedParts {
  unsigned line = 1;
  InputPosition position = InputPosition::Start;
  RuleStoreEnd openProgramEnd;
};

// A part's rules on their way into the run's model: each of the part's
// programs that has rules, with the run's program they go to and where
// that program's rules will end before them.
struct PartRules {
  struct Program {
    std::size_t own = 0;    // the part's program
    std::size_t index = 0;  // the run's
    RuleStoreEnd start;
    RuleStore encoded;
  };
  std::vector<Program> programs;
  // The part's predicate and constant indices -> the run's.
  std::vector<int32_t> predicates;
  std::vector<int32_t> constants;
  unsigned firstLine = 1;  // the run's line of the part's line 1
};

// Merges the part behind the parts merged so far, as reading it in order
// would: its names, programs, constraints and flags go into model, and
// rules is made ready for encodePartRules. False, with model and merged
// as they were, when reading it in order could differ: it met anything it
// would report, it does not start where the parts before it end, or one
// of its names has another arity in model, or its complement has.
bool mergePart(Model& model, MergedParts& merged, InputPart& part, PartRules& rules);
// Sizes the model's constant table for the names of the input from part on
// up to inputEnd, taking those of part, a quiet one, as their sample:
// growing step by step, the table's index is built anew at each step, which
// took a third of reading flat facts.
void expectConstantsLike(Model& model, const InputPart& part, uint64_t inputEnd);
// Encodes the part's rules with the run's indices and lines; any thread.
void encodePartRules(const InputPart& part, PartRules& rules);
// Appends the encoded rules to their programs; in input order.
void appendPartRules(Model& model, PartRules& rules);
