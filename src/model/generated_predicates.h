#pragma once
// The predicates the rewriting generates, kept as what each is made of
// rather than as names: an update predicate is a user's predicate (or its
// complement) at a level, a rejection predicate a level and a rule. Their
// indices lie above every index of the predicate table. Their names are
// made, written and read back by one unit (model/generated_names.h); the
// counter a name got when it was made is kept here, so writing it gives
// exactly the name decided.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/huge_page_allocator.h"
#include "model/name_texts.h"

inline constexpr int32_t firstGeneratedIndex = int32_t{1} << 30;

inline bool isGeneratedIndex(int32_t predicate) { return predicate >= firstGeneratedIndex; }

// The generated indices lie in four ranges. From firstGeneratedIndex on,
// those kept as records, by order of making. Once the update sequence is
// laid out, its update, rejection and minimality rejection predicates have
// indices computed from what they are made of and keep no record: (user
// predicate * 2 + (1 for its complement)) * levels + level above
// firstUpdateIndex, and the rule's number among all rules of the sequence
// above firstRejectionIndex and above firstMinimalityIndex.
inline constexpr int32_t firstUpdateIndex = firstGeneratedIndex + (int32_t{1} << 28);
inline constexpr int32_t firstRejectionIndex = firstUpdateIndex + (int32_t{1} << 29);
inline constexpr int32_t firstMinimalityIndex = firstRejectionIndex + (int32_t{1} << 27);

// Facts: in the lean mode, the ground facts of one head predicate and level
// that can be rejected, named after the first of them.
enum class GeneratedKind : uint8_t { Update, Rejection, Facts, MinimalityRejection, Truth, Ok, OkLevel, Equality };

// Sixteen bytes. The kinds without computed indices, and the update,
// rejection and minimality rejection predicates made outside the layout,
// are kept as such records; the others are read back from their indices
// into one.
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
  std::size_t count = 0;  // records
  // By index - firstGeneratedIndex: whether the name got a counter. Those
  // that did not (nearly all) are named from what the rewriting knows of
  // them, without reading their records.
  std::vector<bool> declashed;
  // The counters of those that did, of every range, by index.
  std::map<int32_t, int32_t> counters;
  // The layout: the number of update programs, and where each level's rules
  // begin among all rules (one more entry for the end); none before the
  // rewriting lays the sequence out.
  unsigned levels = 0;
  std::vector<std::size_t> levelStarts;
  // By index - firstUpdateIndex: updateMadeBit, and updateDeclashedBit for
  // a name that got a counter.
  std::vector<uint8_t, HugePageAllocator<uint8_t>> updateSlots;
  // The computed index - firstUpdateIndex of updateSlots[0]: the slots
  // begin at the first predicate after the built-ins, which have no update
  // predicates (a million levels kept 24 MB of slots for them).
  std::size_t updateSlotsStart = 0;
  // By index - firstRejectionIndex: 0 while none is made, else the arity
  // plus one, with rejectionDeclashedBit for a name that got a counter.
  std::vector<uint16_t> rejectionSlots;
  // The same for the minimality rejection predicates, by index -
  // firstMinimalityIndex; sized once the first is made.
  std::vector<uint16_t> minimalitySlots;
  std::size_t laidOutCount = 0;  // made in the three computed ranges
  // The rejection predicates in order of making, kept only once that order
  // is no longer the order of their indices (as in the lean mode, which
  // makes those of facts after the level's rules).
  std::vector<int32_t> rejectionOrder;
  bool rejectionsOutOfOrder = false;
  int32_t lastRejection = -1;
  // The texts of the user's names the generated ones are made of, and
  // those of every name an atom is written with: a memo of the tables,
  // filled while writing.
  mutable NameTexts texts;
};

inline constexpr uint8_t updateMadeBit = 1;
inline constexpr uint8_t updateDeclashedBit = 2;
inline constexpr uint16_t rejectionDeclashedBit = 0x8000;

// Lays out an update sequence of ruleCounts.size() programs with that many
// rules each; a second layout is ignored.
void layOutGenerated(GeneratedPredicates& generated, const std::vector<std::size_t>& ruleCounts);
// The computed index of the update predicate of the user's predicate (with
// complement, of its complement) at level, and of the rejection predicate
// of level and rule (below the newest level), made or not; -1 outside the
// layout.
// Inline: the rewriting asks for nearly every atom it writes.
inline int32_t laidOutUpdate(const GeneratedPredicates& generated, int32_t user, bool complement, unsigned level) {
  if (level >= generated.levels || user < 0) return -1;
  const uint64_t at = (static_cast<uint64_t>(user) * 2 + (complement ? 1 : 0)) * generated.levels + level;
  if (at >= static_cast<uint64_t>(firstRejectionIndex - firstUpdateIndex)) return -1;
  return firstUpdateIndex + static_cast<int32_t>(at);
}

inline int32_t laidOutRejection(const GeneratedPredicates& generated, unsigned level, unsigned rule) {
  if (generated.levelStarts.empty() || level + 1 >= generated.levels) return -1;
  const std::size_t start = generated.levelStarts[level];
  if (rule >= generated.levelStarts[level + 1] - start) return -1;
  return firstRejectionIndex + static_cast<int32_t>(start + rule);
}

// The computed index of the minimality rejection predicate of a rejection
// predicate of the layout, made or not; -1 for any other.
inline int32_t laidOutMinimality(int32_t rejection) {
  return rejection >= firstRejectionIndex && rejection < firstMinimalityIndex
             ? firstMinimalityIndex + (rejection - firstRejectionIndex)
             : -1;
}

// Whether the predicate of a computed index was made.
inline bool isMadeLaidOut(const GeneratedPredicates& generated, int32_t predicate) {
  if (predicate >= firstMinimalityIndex) {
    auto at = static_cast<std::size_t>(predicate - firstMinimalityIndex);
    return at < generated.minimalitySlots.size() && generated.minimalitySlots[at] != 0;
  }
  if (predicate >= firstRejectionIndex) {
    auto at = static_cast<std::size_t>(predicate - firstRejectionIndex);
    return at < generated.rejectionSlots.size() && generated.rejectionSlots[at] != 0;
  }
  if (predicate >= firstUpdateIndex) {
    auto at = static_cast<std::size_t>(predicate - firstUpdateIndex);
    const std::size_t start = generated.updateSlotsStart;
    return at >= start && at - start < generated.updateSlots.size() &&
           (generated.updateSlots[at - start] & updateMadeBit) != 0;
  }
  return false;
}

// What a generated predicate is made of, read from its record or from its
// computed index.
GeneratedPredicate generatedRecord(const GeneratedPredicates& generated, int32_t predicate);
// The same without the arity of a computed update predicate: writing a name
// reads nothing of the predicate table but the texts.
GeneratedPredicate generatedShape(const GeneratedPredicates& generated, int32_t predicate);
std::size_t generatedCount(const GeneratedPredicates& generated);
// Makes the predicate record stands for, whose name got the counter declash
// (-1 for none), and gives its index: the computed one for an update,
// rejection or minimality rejection predicate of the layout not made yet
// whose arity its slot can tell, else a new record's.
int32_t addGenerated(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash = -1);
// Visits every generated predicate: the records in order of making, then
// the computed ones in order of index.
template <typename Visit>
void forEachGenerated(const GeneratedPredicates& generated, Visit visit);
// Visits the rejection predicates in order of making.
template <typename Visit>
void forEachRejection(const GeneratedPredicates& generated, Visit visit);
// The counter the name of a generated predicate got, -1 for none.
int32_t declashOf(const GeneratedPredicates& generated, int32_t predicate);
bool isDeclashed(const GeneratedPredicates& generated, int32_t predicate);

int32_t predicateArity(const GeneratedPredicates& generated, int32_t predicate);

template <typename Visit>
void forEachGenerated(const GeneratedPredicates& generated, Visit visit) {
  for (std::size_t at = 0; at < generated.count; ++at) visit(firstGeneratedIndex + static_cast<int32_t>(at));
  for (std::size_t at = 0; at < generated.updateSlots.size(); ++at) {
    if ((generated.updateSlots[at] & updateMadeBit) != 0) {
      visit(firstUpdateIndex + static_cast<int32_t>(generated.updateSlotsStart + at));
    }
  }
  for (std::size_t at = 0; at < generated.rejectionSlots.size(); ++at) {
    if (generated.rejectionSlots[at] != 0) visit(firstRejectionIndex + static_cast<int32_t>(at));
  }
  for (std::size_t at = 0; at < generated.minimalitySlots.size(); ++at) {
    if (generated.minimalitySlots[at] != 0) visit(firstMinimalityIndex + static_cast<int32_t>(at));
  }
}

template <typename Visit>
void forEachRejection(const GeneratedPredicates& generated, Visit visit) {
  if (generated.rejectionsOutOfOrder) {
    for (int32_t predicate : generated.rejectionOrder) visit(predicate);
    return;
  }
  // In order of index: the records, then the computed ones.
  for (std::size_t at = 0; at < generated.count; ++at) {
    const auto predicate = firstGeneratedIndex + static_cast<int32_t>(at);
    if (generatedRecord(generated, predicate).kind == GeneratedKind::Rejection) visit(predicate);
  }
  for (std::size_t at = 0; at < generated.rejectionSlots.size(); ++at) {
    if (generated.rejectionSlots[at] != 0) visit(firstRejectionIndex + static_cast<int32_t>(at));
  }
}
