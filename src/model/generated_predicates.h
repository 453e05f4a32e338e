#pragma once
// The predicates the rewriting generates, kept as what each is made of
// rather than as names: an update predicate is a user's predicate (or its
// complement) at a level, a rejection predicate a level and a rule. Their
// indices lie above every index of the predicate table, and their names are
// rendered where they are written. Which name a new one gets is decided by
// the rewriting (rewrite/generated_names.h); the counter it got then is kept
// here, so rendering gives exactly the name decided.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/name_texts.h"
#include "model/text_writer.h"

inline constexpr int32_t firstGeneratedIndex = int32_t{1} << 30;

inline bool isGeneratedIndex(int32_t predicate) { return predicate >= firstGeneratedIndex; }

// Facts: in the lean mode, the ground facts of one head predicate and level
// that can be rejected, named after the first of them.
enum class GeneratedKind : uint8_t { Update, Rejection, Facts, MinimalityRejection, Truth, Ok, OkLevel, Equality };

// Sixteen bytes: a large input makes millions. The counter of a de-clashed
// name, which few get, is kept beside the records.
struct GeneratedPredicate {
  GeneratedKind kind = GeneratedKind::Update;
  bool complement = false;  // Update: of the complement of base
  int32_t arity = 0;
  unsigned level = 0;  // Update, Rejection, Facts, OkLevel; Equality: the first number
  // What a kind has besides, one or the other.
  union {
    // Update: the user's predicate; MinimalityRejection: its rejection
    // predicate (a generated index).
    int32_t base = 0;
    unsigned rule;  // Rejection, Facts; Equality: the second number
  };
};
static_assert(sizeof(GeneratedPredicate) == 16, "a generated predicate's record stays small");

// The records by index - firstGeneratedIndex, in blocks that never move:
// growing copies nothing, and a block is small enough to reuse the memory
// of the update programs' rules released during the rewriting.
inline constexpr std::size_t generatedBlockSize = 4096;

struct GeneratedPredicates {
  std::vector<std::vector<GeneratedPredicate>> blocks;
  std::size_t count = 0;
  // By index - firstGeneratedIndex: whether the name got a counter. Those
  // that did not (nearly all) are named from what the rewriting knows of
  // them, without reading their records.
  std::vector<bool> declashed;
  // The counters of those that did, by index, in order of making.
  std::vector<std::pair<int32_t, int32_t>> counters;
  // The texts of the user's names the generated ones are made of, and
  // those of every name an atom is written with: a memo of the tables,
  // filled while writing.
  mutable NameTexts texts;
};

const GeneratedPredicate& generatedRecord(const GeneratedPredicates& generated, int32_t predicate);
std::size_t generatedCount(const GeneratedPredicates& generated);
// Keeps record, whose name got the counter declash (-1 for none), and gives
// its index.
int32_t addGenerated(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash = -1);
// The counter the name of a generated predicate got, -1 for none.
int32_t declashOf(const GeneratedPredicates& generated, int32_t predicate);

// The name, appended as the program file has it; negative is how the
// dialect writes the sign of classical negation ("-" or "NEG_").
void appendGeneratedName(std::string& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative = "-");
// The name of predicate, the update predicate of the user's predicate (or
// with complement, of its complement) at level, and of predicate, the
// rejection predicate of level and rule: the same text, mostly without
// reading the record.
void appendUpdateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative = "-");
void appendRejectionName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule);
// The same through a writer.
void appendGeneratedName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative = "-");
void appendUpdateName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative = "-");
void appendRejectionName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule);
// Whether name is the generated predicate's, compared without rendering it.
bool hasGeneratedName(const GeneratedPredicates& generated, int32_t predicate, std::string_view name);
// Of any predicate, generated or in the predicate table.
void appendPredicateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate);
std::string predicateName(const GeneratedPredicates& generated, int32_t predicate);
int32_t predicateArity(const GeneratedPredicates& generated, int32_t predicate);

// A quoted name ("odd name", -"odd name") takes its suffixes inside the
// quotes: "odd name"_P1 would be no name at all for the solver.
bool isQuotedName(std::string_view name);
