/*
 * Decides which index each generated predicate gets and turns an index back into what the
 * predicate is made of. layOutGenerated fixes the computed ranges once; addGenerated then takes a
 * computed index where it can and otherwise appends a record. A computed predicate leaves just a
 * slot behind, zero until it is made, and generatedShape recovers the rest by arithmetic. Reading
 * needs an index that addGenerated gave, since blocks and rejection slots are read without a
 * bounds check.
 */
#include "model/generated_predicates.h"

#include <algorithm>

#include "model/name_table.h"

namespace {
bool isLaidOutUpdate(int32_t predicate) { return predicate >= firstUpdateIndex && predicate < firstRejectionIndex; }

bool isLaidOutRejection(int32_t predicate) {
  return predicate >= firstRejectionIndex && predicate < firstMinimalityIndex;
}

bool isLaidOutMinimality(int32_t predicate) { return predicate >= firstMinimalityIndex; }

// The largest arity a slot of a rejection or minimality rejection tells.
constexpr int32_t slotArityLimit = static_cast<int32_t>(rejectionDeclashedBit) - 2;

// Adding one keeps arity 0 apart from an empty slot. Arity 3 with a counter gives 0x8004; the
// limit of 32766 becomes 32767, which still leaves the top bit free.
uint16_t slotOf(int32_t arity, int32_t declash) {
  return static_cast<uint16_t>((arity + 1) | (declash >= 0 ? rejectionDeclashedBit : 0));
}

int32_t arityOfSlot(uint16_t slot) { return (slot & ~rejectionDeclashedBit) - 1; }

}  // namespace

// Whether the name got a counter.
bool isDeclashed(const GeneratedPredicates& generated, int32_t predicate) {
  if (isLaidOutMinimality(predicate)) {
    return (generated.minimalitySlots[static_cast<std::size_t>(predicate - firstMinimalityIndex)] &
            rejectionDeclashedBit) != 0;
  }
  if (isLaidOutRejection(predicate)) {
    return (generated.rejectionSlots[static_cast<std::size_t>(predicate - firstRejectionIndex)] &
            rejectionDeclashedBit) != 0;
  }
  if (isLaidOutUpdate(predicate)) {
    const auto at = static_cast<std::size_t>(predicate - firstUpdateIndex);
    // This must come first: it rules out an index before updateSlotsStart, where the subtraction
    // would wrap.
    return isMadeLaidOut(generated, predicate) &&
           (generated.updateSlots[at - generated.updateSlotsStart] & updateDeclashedBit) != 0;
  }
  return generated.declashed[static_cast<std::size_t>(predicate - firstGeneratedIndex)];
}

namespace {

// Makes the update predicate of record at its computed index, if it has one.
int32_t addLaidOutUpdate(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  const int32_t predicate = laidOutUpdate(generated, record.base, record.complement, record.level);
  // The slot holds no arity, and generatedRecord takes it from the predicate table, so a record
  // that differs from the table is turned away. So is a predicate already made, whose slot cannot
  // stand for two.
  if (predicate < 0 || isMadeLaidOut(generated, predicate) || generated.texts.predicateTable == nullptr ||
      arityOf(*generated.texts.predicateTable, record.base) != record.arity) {
    return -1;
  }
  const PredicateTable& table = *generated.texts.predicateTable;
  auto& slots = generated.updateSlots;
  std::size_t& start = generated.updateSlotsStart;
  if (slots.empty()) {
    // With 5 built-ins at the front of the table and 3 levels, start is 5 * 2 * 3 = 30.
    int32_t builtins = 0;
    while (builtins < count(table) && kindOf(table, builtins) == PredicateKind::BuiltIn) ++builtins;
    start = static_cast<std::size_t>(builtins) * 2 * generated.levels;
  }
  const auto at = static_cast<std::size_t>(predicate - firstUpdateIndex);
  if (at < start) return -1;  // a built-in's: a record of its own
  if (at - start >= slots.size()) {
    // Room for every predicate of the table at once, then by half again:
    // the rewriting makes the update predicates of nearly all.
    const std::size_t all = static_cast<std::size_t>(count(table)) * 2 * generated.levels;
    std::remove_reference_t<decltype(slots)> grown;
    grown.reserve(std::max({at - start + 1, slots.size() + slots.size() / 2, all > start ? all - start : 0}));
    grown.assign(slots.begin(), slots.end());
    // The whole capacity becomes slots, because the bounds checks go by size(); zero marks them as
    // not made.
    grown.resize(grown.capacity(), 0);
    slots = std::move(grown);
  }
  slots[at - start] = static_cast<uint8_t>(updateMadeBit | (declash >= 0 ? updateDeclashedBit : 0));
  return predicate;
}

// Makes the rejection predicate of record at its computed index, if it has
// one and its slot can tell its arity.
int32_t addLaidOutRejection(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  const int32_t predicate = laidOutRejection(generated, record.level, record.rule);
  if (predicate < 0 || isMadeLaidOut(generated, predicate) || record.arity < 0 || record.arity > slotArityLimit) {
    return -1;
  }
  generated.rejectionSlots[static_cast<std::size_t>(predicate - firstRejectionIndex)] = slotOf(record.arity, declash);
  return predicate;
}

// The same for the minimality rejection predicate of a computed rejection
// predicate.
int32_t addLaidOutMinimality(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  const int32_t predicate = laidOutMinimality(record.base);
  if (predicate < 0 || isMadeLaidOut(generated, predicate) || record.arity < 0 || record.arity > slotArityLimit) {
    return -1;
  }
  // A minimality rejection has the same offset as its rejection predicate, so both arrays have the
  // same size. While this one is empty, isMadeLaidOut gives false.
  if (generated.minimalitySlots.empty()) generated.minimalitySlots.assign(generated.rejectionSlots.size(), 0);
  generated.minimalitySlots[static_cast<std::size_t>(predicate - firstMinimalityIndex)] = slotOf(record.arity, declash);
  return predicate;
}

// Keeps the order of making once a rejection predicate comes before one
// made earlier: until then it is the order of their indices.
void noteRejectionMade(GeneratedPredicates& generated, int32_t predicate) {
  // If rules 0, 2 and then 1 of a level are rejected, 1 is below lastRejection: the walk by index
  // lists 0 and 2, skipping 1, which is already marked as made, and 1 is then appended.
  if (!generated.rejectionsOutOfOrder && predicate < generated.lastRejection) {
    forEachGenerated(generated, [&generated, predicate](int32_t made) {
      if (made != predicate && generatedRecord(generated, made).kind == GeneratedKind::Rejection) {
        generated.rejectionOrder.push_back(made);
      }
    });
    generated.rejectionsOutOfOrder = true;
  }
  if (generated.rejectionsOutOfOrder) generated.rejectionOrder.push_back(predicate);
  generated.lastRejection = std::max(generated.lastRejection, predicate);
}
}  // namespace

void layOutGenerated(GeneratedPredicates& generated, const std::vector<std::size_t>& ruleCounts) {
  if (generated.levels != 0 || ruleCounts.empty() || ruleCounts.size() >= (std::size_t{1} << 20)) return;
  generated.levels = static_cast<unsigned>(ruleCounts.size());
  std::vector<std::size_t> starts{0};
  // Rule counts 3, 2 and 4 give the starts 0, 3, 5 and 9, so the first 5 rules can be rejected.
  for (std::size_t rules : ruleCounts) starts.push_back(starts.back() + rules);
  // The newest program's rules are never rejected: their slots would stay
  // empty. Rules past what the range holds keep records for their
  // rejections.
  const std::size_t rejectable = starts[starts.size() - 2];
  // Returning here leaves levelStarts empty, which makes laidOutRejection give -1, while levels is
  // already set and update predicates still get computed indices.
  if (rejectable >= static_cast<std::size_t>(firstMinimalityIndex - firstRejectionIndex)) return;
  generated.rejectionSlots.assign(rejectable, 0);
  generated.levelStarts = std::move(starts);
}

GeneratedPredicate generatedShape(const GeneratedPredicates& generated, int32_t predicate) {
  if (isLaidOutMinimality(predicate)) {
    auto at = static_cast<std::size_t>(predicate - firstMinimalityIndex);
    GeneratedPredicate record;
    record.kind = GeneratedKind::MinimalityRejection;
    record.base = firstRejectionIndex + static_cast<int32_t>(at);
    record.arity = arityOfSlot(generated.minimalitySlots[at]);
    return record;
  }
  if (isLaidOutRejection(predicate)) {
    auto at = static_cast<std::size_t>(predicate - firstRejectionIndex);
    // The first start above the offset is the next level's. With starts 0, 3, 5 and 9, offset 4
    // finds 5, so level is 1 and rule is 4 - 3 = 1. A level without rules shares its start with
    // the next and is passed over.
    const auto next = std::upper_bound(generated.levelStarts.begin(), generated.levelStarts.end(), at);
    const auto level = static_cast<std::size_t>(next - generated.levelStarts.begin()) - 1;
    GeneratedPredicate record;
    record.kind = GeneratedKind::Rejection;
    record.level = static_cast<unsigned>(level);
    record.rule = static_cast<unsigned>(at - generated.levelStarts[level]);
    record.arity = arityOfSlot(generated.rejectionSlots[at]);
    return record;
  }
  if (isLaidOutUpdate(predicate)) {
    auto at = static_cast<std::size_t>(predicate - firstUpdateIndex);
    // Undoes laidOutUpdate: with 3 levels, offset 23 gives key 7 and level 2, and key 7 is the
    // complement of predicate 3. The arity is left at 0.
    const std::size_t key = at / generated.levels;
    GeneratedPredicate record;
    record.kind = GeneratedKind::Update;
    record.level = static_cast<unsigned>(at % generated.levels);
    record.complement = key % 2 != 0;
    record.base = static_cast<int32_t>(key / 2);
    return record;
  }
  // Each block is filled before the next begins, so record 5000 is at position 904 of block 1.
  auto at = static_cast<std::size_t>(predicate - firstGeneratedIndex);
  return generated.blocks[at / generatedBlockSize][at % generatedBlockSize];
}

GeneratedPredicate generatedRecord(const GeneratedPredicates& generated, int32_t predicate) {
  GeneratedPredicate record = generatedShape(generated, predicate);
  if (isLaidOutUpdate(predicate)) record.arity = arityOf(*generated.texts.predicateTable, record.base);
  return record;
}

std::size_t generatedCount(const GeneratedPredicates& generated) { return generated.count + generated.laidOutCount; }

// A kind without a computed range, or a helper that refuses, leaves predicate at -1, and a record
// is kept.
int32_t addGenerated(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  int32_t predicate = -1;
  if (record.kind == GeneratedKind::Update) predicate = addLaidOutUpdate(generated, record, declash);
  if (record.kind == GeneratedKind::Rejection) predicate = addLaidOutRejection(generated, record, declash);
  if (record.kind == GeneratedKind::MinimalityRejection) predicate = addLaidOutMinimality(generated, record, declash);
  if (predicate >= 0) {
    ++generated.laidOutCount;
  } else {
    // count is a multiple of the block size when no block has room left, the start included.
    if (generated.count % generatedBlockSize == 0) generated.blocks.emplace_back().reserve(generatedBlockSize);
    generated.blocks.back().push_back(record);
    generated.declashed.push_back(declash >= 0);
    predicate = firstGeneratedIndex + static_cast<int32_t>(generated.count++);
  }
  if (declash >= 0) generated.counters.emplace(predicate, declash);
  // Rejection predicates kept as records are noted too: their indices lie below the computed ones,
  // so one made after a computed one breaks the order.
  if (record.kind == GeneratedKind::Rejection) noteRejectionMade(generated, predicate);
  return predicate;
}

int32_t declashOf(const GeneratedPredicates& generated, int32_t predicate) {
  if (!isDeclashed(generated, predicate)) return -1;
  // addGenerated sets the flag and enters the counter together, so the search finds an entry.
  return generated.counters.find(predicate)->second;
}

int32_t predicateArity(const GeneratedPredicates& generated, int32_t predicate) {
  return isGeneratedIndex(predicate) ? generatedRecord(generated, predicate).arity
                                       : arityOf(*generated.texts.predicateTable, predicate);
}
