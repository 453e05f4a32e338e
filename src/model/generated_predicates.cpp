/*
 * Gives generated predicates their indices and renders their names from what each is made of.
 * addGenerated first tries a computed index, possible only once layOutGenerated has run, and
 * otherwise appends a record; either way it leaves a flag, plus a counter where the name got one,
 * in GeneratedPredicates. shapeOf turns an index of either sort back into a GeneratedPredicate,
 * from which putGeneratedName writes the name into a sink. The three sinks share put and
 * putNegative, so one rendering serves strings, writers and comparisons. The lookups index slots
 * and blocks without a bounds check, so they expect predicates already made.
 */
#include "model/generated_predicates.h"

#include <algorithm>
#include <charconv>

#include "model/model.h"

namespace {
// Where a name is rendered to: appended to a text, or compared with one
// piece by piece, so that asking whether a name is a generated one's needs
// no text of its own.
struct Appending {
  std::string& out;
  std::string_view negative = "-";
  void put(std::string_view piece) { out += piece; }
  void putNegative() { out += negative; }
};

struct Writing {
  TextWriter& out;
  std::string_view negative = "-";
  void put(std::string_view piece) { out.put(piece); }
  void putNegative() { out.put(negative); }
};

// Walks along target as the pieces of a name arrive. The sign is the plain "-" here, so a name
// written with another dialect's sign does not match.
struct Comparing {
  std::string_view target;
  std::size_t at = 0;
  bool differs = false;
  void putNegative() { put("-"); }
  void put(std::string_view piece) {
    // The order of the test matters: while nothing differs, every piece so far was found whole in
    // target, so at is at most its size. After a difference at may run past the end, where substr
    // would throw.
    if (!differs && target.substr(at, piece.size()) != piece) differs = true;
    at += piece.size();
  }
  // The length check turns away a target that merely begins with the name: for "rej_P0_R12"
  // against the pieces of "rej_P0_R1" nothing differs, but at is 9 and the size 10.
  bool matched() const { return !differs && at == target.size(); }
};

template <typename Sink>
void putNumber(Sink& sink, unsigned long value) {
  // A 64-bit value has at most 20 decimal digits, so to_chars cannot run out of room and its error
  // code is not looked at. It writes no terminating zero; the length comes from the end pointer.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  sink.put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

template <typename Sink>
void putDeclash(Sink& sink, int32_t declash) {
  // Only negative values mean no counter: 0 is a counter and is written "_0".
  if (declash < 0) return;
  sink.put("_");
  putNumber(sink, static_cast<unsigned long>(declash));
}

// "<prefix>_P<level>_R<rule>"
template <typename Sink>
void putLevelRule(Sink& sink, std::string_view prefix, unsigned level, unsigned rule) {
  sink.put(prefix);
  sink.put("_P");
  putNumber(sink, level);
  sink.put("_R");
  putNumber(sink, rule);
}

// The user's name or its complement, then "_P<level>" and the counter,
// inside the quotes of a quoted name.
// The complement of "-p" is "p".
template <typename Sink>
void putUpdateName(Sink& sink, const GeneratedPredicates& generated, int32_t user, bool complement, unsigned level,
                   int32_t declash) {
  const PredicateText& text = predicateText(generated.texts, user);
  // One sign at most is written: "-p" with complement gives "p_P2", "p" with complement gives
  // "-p_P2", and "-p" without it keeps its sign.
  if (text.negative != complement) sink.putNegative();
  std::string_view base = unsignedText(generated.texts, text);
  // The closing quote is taken off here and put back after the suffixes, so "odd name" at level 1
  // with counter 0 becomes "odd name_P1_0" with the quotes around the whole.
  if (text.quoted) base.remove_suffix(1);
  sink.put(base);
  sink.put("_P");
  putNumber(sink, level);
  putDeclash(sink, declash);
  if (text.quoted) sink.put("\"");
}

// What a generated predicate is made of, without the arity of a computed
// update predicate: naming one reads nothing of the predicate table but the
// texts.
GeneratedPredicate shapeOf(const GeneratedPredicates& generated, int32_t predicate);

template <typename Sink>
void putGeneratedName(Sink& sink, const GeneratedPredicates& generated, int32_t predicate) {
  const GeneratedPredicate record = shapeOf(generated, predicate);
  switch (record.kind) {
    case GeneratedKind::Update:
      putUpdateName(sink, generated, record.base, record.complement, record.level, declashOf(generated, predicate));
      // Returns instead of breaking: the counter is already written, inside the quotes if there
      // are any, and the shared putDeclash below would add it a second time.
      return;
    case GeneratedKind::Rejection:
      putLevelRule(sink, "rej", record.level, record.rule);
      break;
    case GeneratedKind::Facts:
      putLevelRule(sink, "fact", record.level, record.rule);
      break;
    case GeneratedKind::MinimalityRejection: {
      // The name is built on the rejection predicate's, including that one's counter; its own
      // counter follows after the switch. For a rejection of level 1 and rule 3 with counter 0, an
      // own counter of 2 gives "mrej_P1_R3_0_2".
      const GeneratedPredicate rejection = shapeOf(generated, record.base);
      putLevelRule(sink, "mrej", rejection.level, rejection.rule);
      putDeclash(sink, declashOf(generated, record.base));
      break;
    }
    case GeneratedKind::Truth:
      sink.put("is_true");
      break;
    case GeneratedKind::Ok:
      sink.put("ok");
      break;
    case GeneratedKind::OkLevel:
      sink.put("ok_P");
      putNumber(sink, record.level);
      break;
    case GeneratedKind::Equality:
      putLevelRule(sink, "eq", record.level, record.rule);
      break;
  }
  putDeclash(sink, declashOf(generated, predicate));
}
}  // namespace

bool isQuotedName(std::string_view name) {
  if (name.starts_with("-")) name.remove_prefix(1);
  // The size is tested first: a lone quote would otherwise count as both opening and closing, and
  // front and back may not be called on an empty name, as is left of "-".
  return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

namespace {
bool isLaidOutUpdate(int32_t predicate) { return predicate >= firstUpdateIndex && predicate < firstRejectionIndex; }

bool isLaidOutRejection(int32_t predicate) {
  return predicate >= firstRejectionIndex && predicate < firstMinimalityIndex;
}

// Needs no upper bound: the range starts 2^27 below the end of int32_t, exactly as wide as the
// rejection range, so each index there has its counterpart here.
bool isLaidOutMinimality(int32_t predicate) { return predicate >= firstMinimalityIndex; }

// The largest arity a slot of a rejection or minimality rejection tells.
constexpr int32_t slotArityLimit = static_cast<int32_t>(rejectionDeclashedBit) - 2;

// The one added keeps a made predicate's slot from being 0, which means not made: arity 0 gives 1,
// and arity 2 with a counter gives 0x8003. The arity must lie between 0 and slotArityLimit, or it
// would spill into the flag bit; the callers check this.
uint16_t slotOf(int32_t arity, int32_t declash) {
  return static_cast<uint16_t>((arity + 1) | (declash >= 0 ? rejectionDeclashedBit : 0));
}

int32_t arityOfSlot(uint16_t slot) { return (slot & ~rejectionDeclashedBit) - 1; }

inline bool isDeclashed(const GeneratedPredicates& generated, int32_t predicate) {
  if (isLaidOutMinimality(predicate)) {
    return (generated.minimalitySlots[static_cast<std::size_t>(predicate - firstMinimalityIndex)] &
            rejectionDeclashedBit) != 0;
  }
  if (isLaidOutRejection(predicate)) {
    return (generated.rejectionSlots[static_cast<std::size_t>(predicate - firstRejectionIndex)] &
            rejectionDeclashedBit) != 0;
  }
  if (isLaidOutUpdate(predicate)) {
    return (generated.updateSlots[static_cast<std::size_t>(predicate - firstUpdateIndex)] & updateDeclashedBit) != 0;
  }
  return generated.declashed[static_cast<std::size_t>(predicate - firstGeneratedIndex)];
}

// Makes the update predicate of record at its computed index, if it has one.
int32_t addLaidOutUpdate(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  const int32_t predicate = laidOutUpdate(generated, record.base, record.complement, record.level);
  // The slot has no room for an arity, and generatedRecord later takes it from the user's
  // predicate in the table. A record with another arity, or one made while there is no table, must
  // therefore be kept as a record.
  if (predicate < 0 || isMadeLaidOut(generated, predicate) || generated.texts.predicateTable == nullptr ||
      arityOf(*generated.texts.predicateTable, record.base) != record.arity) {
    return -1;
  }
  auto at = static_cast<std::size_t>(predicate - firstUpdateIndex);
  auto& slots = generated.updateSlots;
  if (at >= slots.size()) {
    // Room for every predicate of the table at once, then by half again:
    // the rewriting makes the update predicates of nearly all.
    const std::size_t table = static_cast<std::size_t>(count(*generated.texts.predicateTable)) * 2 * generated.levels;
    std::remove_reference_t<decltype(slots)> grown;
    grown.reserve(std::max({at + 1, slots.size() + slots.size() / 2, table}));
    grown.assign(slots.begin(), slots.end());
    // Fills the whole capacity, which may exceed what was reserved, without allocating again. New
    // slots must be 0, since isMadeLaidOut reads a set bit as a predicate made.
    grown.resize(grown.capacity(), 0);
    slots = std::move(grown);
  }
  slots[at] = static_cast<uint8_t>(updateMadeBit | (declash >= 0 ? updateDeclashedBit : 0));
  return predicate;
}

// Makes the rejection predicate of record at its computed index, if it has
// one and its slot can tell its arity.
int32_t addLaidOutRejection(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  const int32_t predicate = laidOutRejection(generated, record.level, record.rule);
  // A second rejection predicate of the same level and rule gets -1 here and so becomes a record,
  // leaving the slot of the first untouched.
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
  // As long as the rejection slots, because both ranges number the rules alike: a rejection
  // predicate and its minimality rejection have the same offset.
  if (generated.minimalitySlots.empty()) generated.minimalitySlots.assign(generated.rejectionSlots.size(), 0);
  generated.minimalitySlots[static_cast<std::size_t>(predicate - firstMinimalityIndex)] = slotOf(record.arity, declash);
  return predicate;
}

// Keeps the order of making once a rejection predicate comes before one
// made earlier: until then it is the order of their indices.
void noteRejectionMade(GeneratedPredicates& generated, int32_t predicate) {
  // So far the indices only rose, so visiting by index still gives the order of making. If rule
  // 5's rejection is made before rule 3's, the list is collected at this point with 5 in it, and 3
  // is appended below.
  if (!generated.rejectionsOutOfOrder && predicate < generated.lastRejection) {
    forEachGenerated(generated, [&generated, predicate](int32_t made) {
      // predicate is already stored and is visited too; it is left out here because it goes in
      // last, after all made earlier.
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
  // A nonzero levels marks the layout as done. Changing it later would give the indices already
  // handed out another meaning, as they are computed with it.
  if (generated.levels != 0 || ruleCounts.empty() || ruleCounts.size() >= (std::size_t{1} << 20)) return;
  generated.levels = static_cast<unsigned>(ruleCounts.size());
  std::vector<std::size_t> starts{0};
  // Rule counts 3, 2 and 4 give starts 0, 3, 5, 9. The first 5 rules are rejectable, and rule 1 of
  // level 1 has number 4.
  for (std::size_t rules : ruleCounts) starts.push_back(starts.back() + rules);
  // The newest program's rules are never rejected: their slots would stay
  // empty. Rules past what the range holds keep records for their
  // rejections.
  const std::size_t rejectable = starts[starts.size() - 2];
  // Leaves levels set but levelStarts empty: update predicates still get computed indices, while
  // laidOutRejection answers -1 for every rule.
  if (rejectable >= static_cast<std::size_t>(firstMinimalityIndex - firstRejectionIndex)) return;
  generated.rejectionSlots.assign(rejectable, 0);
  generated.levelStarts = std::move(starts);
}

namespace {
GeneratedPredicate shapeOf(const GeneratedPredicates& generated, int32_t predicate) {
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
    // Finds the last level starting at or before the rule's number. With starts 0, 3, 5, 9, number
    // 4 lies before 5, so it is level 1, rule 4 - 3 = 1. Where an empty level shares its start
    // with the next one, upper_bound passes both and the later level, which has the rule, is
    // taken.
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
    // Undoes laidOutUpdate. With 3 levels, user predicate 5, complemented, at level 1 has offset
    // (5 * 2 + 1) * 3 + 1 = 34; back again, 34 / 3 = 11 and 34 % 3 = 1, then 11 is odd for the
    // complement and 11 / 2 = 5. The arity stays 0 here.
    const std::size_t key = at / generated.levels;
    GeneratedPredicate record;
    record.kind = GeneratedKind::Update;
    record.level = static_cast<unsigned>(at % generated.levels);
    record.complement = key % 2 != 0;
    record.base = static_cast<int32_t>(key / 2);
    return record;
  }
  auto at = static_cast<std::size_t>(predicate - firstGeneratedIndex);
  return generated.blocks[at / generatedBlockSize][at % generatedBlockSize];
}
}  // namespace

GeneratedPredicate generatedRecord(const GeneratedPredicates& generated, int32_t predicate) {
  GeneratedPredicate record = shapeOf(generated, predicate);
  // Only this step reads the predicate table, which must still be there; name rendering goes
  // through shapeOf and does without it.
  if (isLaidOutUpdate(predicate)) record.arity = arityOf(*generated.texts.predicateTable, record.base);
  return record;
}

std::size_t generatedCount(const GeneratedPredicates& generated) { return generated.count + generated.laidOutCount; }

int32_t addGenerated(GeneratedPredicates& generated, const GeneratedPredicate& record, int32_t declash) {
  int32_t predicate = -1;
  if (record.kind == GeneratedKind::Update) predicate = addLaidOutUpdate(generated, record, declash);
  if (record.kind == GeneratedKind::Rejection) predicate = addLaidOutRejection(generated, record, declash);
  if (record.kind == GeneratedKind::MinimalityRejection) predicate = addLaidOutMinimality(generated, record, declash);
  // A -1 from the attempts above, or a kind that has none, leads to a record, so callers must use
  // the index returned rather than compute it themselves.
  if (predicate >= 0) {
    ++generated.laidOutCount;
  } else {
    // Opens a block for records 0, 4096, 8192 and so on. Reserving it in full means push_back
    // never moves its records.
    if (generated.count % generatedBlockSize == 0) generated.blocks.emplace_back().reserve(generatedBlockSize);
    generated.blocks.back().push_back(record);
    generated.declashed.push_back(declash >= 0);
    predicate = firstGeneratedIndex + static_cast<int32_t>(generated.count++);
  }
  if (declash >= 0) generated.counters.emplace(predicate, declash);
  // Must follow the storing above, as noteRejectionMade may visit all predicates and read their
  // records.
  if (record.kind == GeneratedKind::Rejection) noteRejectionMade(generated, predicate);
  return predicate;
}

int32_t declashOf(const GeneratedPredicates& generated, int32_t predicate) {
  if (!isDeclashed(generated, predicate)) return -1;
  // The find is not checked: addGenerated sets the flag and enters the counter together, so a set
  // flag implies an entry.
  return generated.counters.find(predicate)->second;
}

namespace {
template <typename Out, typename Sink>
void appendGenerated(Out& out, const GeneratedPredicates& generated, int32_t predicate, std::string_view negative) {
  Sink sink{out, negative};
  putGeneratedName(sink, generated, predicate);
}

// Whether predicate's name got a counter. While no name has one, the flags
// are not read: names are then written while others are made (on other
// threads) from what the rewriting knows of them alone.
bool anyDeclashed(const GeneratedPredicates& generated, int32_t predicate) {
  return !generated.counters.empty() && isDeclashed(generated, predicate);
}

// Names that got no counter are named from the pieces given.
template <typename Out, typename Sink>
void appendUpdate(Out& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user, bool complement,
                  unsigned level, std::string_view negative) {
  Sink sink{out, negative};
  if (anyDeclashed(generated, predicate)) {
    putGeneratedName(sink, generated, predicate);
  } else {
    // The pieces are taken as given, not compared with what predicate stands for, so the caller
    // must pass those it was made of.
    putUpdateName(sink, generated, user, complement, level, -1);
  }
}

template <typename Out, typename Sink>
void appendRejection(Out& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                     unsigned rule) {
  // No sign is passed: a rejection predicate's name never has one.
  Sink sink{out};
  if (anyDeclashed(generated, predicate)) {
    putGeneratedName(sink, generated, predicate);
  } else {
    putLevelRule(sink, "rej", level, rule);
  }
}
}  // namespace

void appendGeneratedName(std::string& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative) {
  appendGenerated<std::string, Appending>(out, generated, predicate, negative);
}

void appendGeneratedName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate,
                         std::string_view negative) {
  appendGenerated<TextWriter, Writing>(out, generated, predicate, negative);
}

void appendUpdateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative) {
  appendUpdate<std::string, Appending>(out, generated, predicate, user, complement, level, negative);
}

void appendUpdateName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, int32_t user,
                      bool complement, unsigned level, std::string_view negative) {
  appendUpdate<TextWriter, Writing>(out, generated, predicate, user, complement, level, negative);
}

void appendRejectionName(std::string& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule) {
  appendRejection<std::string, Appending>(out, generated, predicate, level, rule);
}

void appendRejectionName(TextWriter& out, const GeneratedPredicates& generated, int32_t predicate, unsigned level,
                         unsigned rule) {
  appendRejection<TextWriter, Writing>(out, generated, predicate, level, rule);
}

bool hasGeneratedName(const GeneratedPredicates& generated, int32_t predicate, std::string_view name) {
  Comparing sink{name};
  putGeneratedName(sink, generated, predicate);
  return sink.matched();
}

void appendPredicateName(std::string& out, const GeneratedPredicates& generated, int32_t predicate) {
  if (isGeneratedIndex(predicate)) {
    appendGeneratedName(out, generated, predicate);
  } else {
    out += nameOf(*generated.texts.predicateTable, predicate);
  }
}

std::string predicateName(const GeneratedPredicates& generated, int32_t predicate) {
  std::string name;
  appendPredicateName(name, generated, predicate);
  return name;
}

int32_t predicateArity(const GeneratedPredicates& generated, int32_t predicate) {
  // Goes through generatedRecord, not shapeOf, which would report 0 for an update predicate with a
  // computed index.
  return isGeneratedIndex(predicate) ? generatedRecord(generated, predicate).arity
                                       : arityOf(*generated.texts.predicateTable, predicate);
}
