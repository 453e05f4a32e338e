// Reading a name back: the generated predicate it belongs to, found from
// the name's pieces and checked by comparing the name it was given, and the
// questions the rewriting and the answer reader ask of a name.
#include <algorithm>

#include "model/generated_names.h"
#include "model/generated_names_detail.h"
#include "model/model.h"

namespace generated_names_detail {
// Every kind not tested here, which takes in truth, ok and equality atoms as well as minimality
// rejections, counts as the minimality family. A new kind would land there too unless it gets a
// test of its own.
NameFamily familyOfKind(GeneratedKind kind) {
  if (kind == GeneratedKind::Update) return NameFamily::Update;
  if (kind == GeneratedKind::Rejection || kind == GeneratedKind::Facts) return NameFamily::Rejection;
  return NameFamily::Minimality;
}

// Rejection predicates de-clash as update predicates do.
bool sameFamily(NameFamily a, NameFamily b) {
  // Folds Rejection into Update before comparing, so those two count as one family, while User and
  // Minimality each match only themselves.
  auto group = [](NameFamily family) { return family == NameFamily::Rejection ? NameFamily::Update : family; };
  return group(a) == group(b);
}

// A position past the end reads as -1, the same value store fills gaps with, so callers need one
// test for "not made".
int32_t entryAt(const std::vector<int32_t>& list, std::size_t at) { return at < list.size() ? list[at] : -1; }

int32_t entryAt(const std::vector<std::vector<int32_t>>& lists, std::size_t at, std::size_t second) {
  return at < lists.size() ? entryAt(lists[at], second) : -1;
}

// Two neighbouring keys for each user's predicate: predicate 5 has key 10 for itself and 11 for
// its complement. The index must not be negative, since -1 would wrap to a huge key.
std::size_t updateKey(int32_t predicate, bool complement) {
  return static_cast<std::size_t>(predicate) * 2 + (complement ? 1 : 0);
}

// Looks in the three places storeUpdate may have recorded the predicate: its computed index, the
// alias marks, and the map of the rest. Returns -1 when none of them knows it. A change to what
// storeUpdate keeps has to be matched here.
int32_t updateAt(const GeneratedNames& names, const Model& model, int32_t user, bool complement, unsigned level) {
  const GeneratedPredicates& generated = model.generated;
  const int32_t laidOut = laidOutUpdate(generated, user, complement, level);
  if (laidOut >= 0) {
    // A computed index only says which slot the predicate would have; whether it was made is a
    // separate question.
    if (isMadeLaidOut(generated, laidOut)) return laidOut;
    const auto at = static_cast<std::size_t>(laidOut - firstUpdateIndex);
    // The marks grow only when storeUpdate sets one, so the list can be shorter than the slots.
    if (at < names.aliasedUpdates.size() && names.aliasedUpdates[at]) {
      // A mark is set only when the user's predicate had a partner, so this entry is not -1 here.
      const int32_t partner = names.complements.of[static_cast<std::size_t>(user)];
      // With p and -p both in the table, p's complement at level 2 and -p itself at level 2 are
      // both named -p_P2 and may share one predicate, found under the partner with the polarity
      // turned round.
      return laidOutUpdate(generated, partner, !complement, level);
    }
  }
  if (names.otherUpdates.empty()) return -1;
  // The key fills the upper half and the level the lower 32 bits, as storeUpdate writes them:
  // predicate 5's complement at level 3 is 11 << 32 | 3.
  auto found = names.otherUpdates.find(static_cast<uint64_t>(updateKey(user, complement)) << 32 | level);
  return found != names.otherUpdates.end() ? found->second : -1;
}

// The map holds just the rejections whose index differs from the computed one, so the computed
// slot is asked first and the map is the fallback.
int32_t rejectionAt(const GeneratedNames& names, const Model& model, unsigned level, unsigned rule) {
  const int32_t laidOut = laidOutRejection(model.generated, level, rule);
  if (laidOut >= 0 && isMadeLaidOut(model.generated, laidOut)) return laidOut;
  const auto& others = names.otherRejections;
  if (others.empty()) return -1;
  auto found = others.find({level, rule});
  return found != others.end() ? found->second : -1;
}

// The slot is computed from the rejection's computed index, whether or not that rejection sits
// there itself; pairs that got another index are in the map under the same level and rule.
int32_t minimalityAt(const GeneratedNames& names, const Model& model, unsigned level, unsigned rule) {
  const int32_t laidOut = laidOutMinimality(laidOutRejection(model.generated, level, rule));
  if (laidOut >= 0 && isMadeLaidOut(model.generated, laidOut)) return laidOut;
  const auto& others = names.otherMinimalityRejections;
  if (others.empty()) return -1;
  auto found = others.find({level, rule});
  return found != others.end() ? found->second : -1;
}

// predicate when its name is name: what the name's pieces point to is
// only a candidate, since de-clashing may have given it another name.
std::optional<int32_t> ifNamed(const Model& model, int32_t predicate, std::string_view name) {
  // -1 from the look-ups above means nothing was made and must not reach the name comparison. As
  // an example of a refused candidate: if the user has p_P0, the generated predicate is named
  // p_P0_0, so asking for p_P0 finds it by its pieces but rejects it here.
  if (predicate < 0 || !hasGeneratedName(model.generated, predicate, name)) return std::nullopt;
  return predicate;
}

// The index test comes first because a user's predicate has no generated record to read. Facts
// predicates are refused as well, although they share the rejection family.
std::optional<GeneratedPredicate> rejectionRecord(const Model& model, int32_t predicate) {
  if (!isGeneratedIndex(predicate)) return std::nullopt;
  const GeneratedPredicate record = generatedRecord(model.generated, predicate);
  if (record.kind != GeneratedKind::Rejection) return std::nullopt;
  return record;
}
}  // namespace generated_names_detail

using namespace generated_names_detail;

namespace {
// The decimal number at the front of text, which it then leaves; none
// without digits or with more than any level or rule number has.
std::optional<unsigned> readNumber(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Nine digits reach at most 999999999, which fits in 32 bits, so the loop below can't overflow.
  // A longer run is refused whole and text stays as it was. Leading zeros pass: p_P02 reads as
  // level 2, and ifNamed then turns it down because the name written is p_P2.
  if (digits == 0 || digits > 9) return std::nullopt;
  unsigned value = 0;
  for (std::size_t at = 0; at < digits; ++at) value = value * 10 + static_cast<unsigned>(text[at] - '0');
  text.remove_prefix(digits);
  return value;
}

// "<base>_P<level>" and maybe "_<counter>", inside the quotes of a quoted
// base; the base is a user's predicate or the complement of one.
std::optional<int32_t> findUpdate(const GeneratedNames& names, const Model& model, std::string_view name) {
  const bool quoted = isQuotedName(name);
  std::string_view core = quoted ? name.substr(0, name.size() - 1) : name;
  // The last mark counts, because a user's own name may contain one: a_P1_P2 is base a_P1 at level
  // 2.
  std::size_t mark = core.rfind(levelMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = core.substr(mark + levelMark.size());
  std::optional<unsigned> level = readNumber(rest);
  if (!level) return std::nullopt;
  if (!rest.empty()) {
    if (!rest.starts_with(counterMark)) return std::nullopt;
    rest.remove_prefix(counterMark.size());
    // The counter is checked for its form and then dropped; ifNamed compares the whole name and so
    // decides whether it is the right one. Anything left after the digits means this is no update
    // name.
    if (!readNumber(rest) || !rest.empty()) return std::nullopt;
  }
  // The base of a quoted name gets its closing quote back.
  std::string quotedBase;
  std::string_view base = core.substr(0, mark);
  if (quoted) {
    // base becomes a view of this string, so the string has to live as long as base is used,
    // outside this block.
    quotedBase = std::string(base) + '"';
    base = quotedBase;
  }
  // When both p and -p are in the table, either may own the name, so a candidate that fails the
  // comparison does not end the search but goes on to the complement.
  if (std::optional<int32_t> user = find(model.predicates, base)) {
    if (auto made = ifNamed(model, updateAt(names, model, *user, false, *level), name)) return made;
  }
  // With only p in the table, -p_P1 is found here: the complement of the base -p is p, whose
  // complement has the update predicate.
  if (std::optional<int32_t> user = find(model.predicates, complementName(base))) {
    if (auto made = ifNamed(model, updateAt(names, model, *user, true, *level), name)) return made;
  }
  return std::nullopt;
}

// "<level>_R<rule>" at the front of text, which it then leaves.
std::optional<std::pair<unsigned, unsigned>> readLevelRule(std::string_view& text) {
  // On failure text may already have lost its level, so a caller has to give up then rather than
  // try another form on it.
  std::optional<unsigned> level = readNumber(text);
  if (!level || !text.starts_with(ruleMark)) return std::nullopt;
  text.remove_prefix(ruleMark.size());
  std::optional<unsigned> rule = readNumber(text);
  if (!rule) return std::nullopt;
  return std::pair{*level, *rule};
}
}  // namespace

namespace {
// Whether text begins with stem and "_P", which it then leaves.
bool takeLevelStem(std::string_view& text, std::string_view stem) {
  // Leaves text untouched when it answers false, which lets findOther try one stem after another
  // on the same view.
  if (!text.starts_with(stem) || !text.substr(stem.size()).starts_with(levelMark)) return false;
  text.remove_prefix(stem.size() + levelMark.size());
  return true;
}
}  // namespace

namespace generated_names_detail {
// The stem picks the list and the numbers pick the entry, and ifNamed then compares the full name.
// What follows the numbers is not parsed: for rej_P1_R2_0 the numbers are 1 and 2, and the
// trailing _0 is judged by that comparison alone.
std::optional<int32_t> findOther(const GeneratedNames& names, const Model& model, std::string_view name) {
  std::string_view rest = name;
  if (takeLevelStem(rest, rejectionStem)) {
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(model, rejectionAt(names, model, numbers->first, numbers->second), name) : std::nullopt;
  }
  if (takeLevelStem(rest, factsStem)) {
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(model, entryAt(names.facts, numbers->first, numbers->second), name) : std::nullopt;
  }
  if (takeLevelStem(rest, minimalityStem)) {
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(model, minimalityAt(names, model, numbers->first, numbers->second), name) : std::nullopt;
  }
  if (rest.starts_with(truthStem)) return ifNamed(model, names.truth, name);
  if (rest.starts_with(okStem)) {
    // The plain ok atom and the ok atoms of a level share a stem. ok_P1 fails this comparison and
    // is read as level 1 below, from rest, which still holds the whole name.
    if (auto made = ifNamed(model, names.ok, name)) return made;
    if (!takeLevelStem(rest, okStem)) return std::nullopt;
    std::optional<unsigned> level = readNumber(rest);
    return level ? ifNamed(model, entryAt(names.okLevels, *level), name) : std::nullopt;
  }
  if (takeLevelStem(rest, equalityStem)) {
    auto numbers = readLevelRule(rest);
    if (!numbers) return std::nullopt;
    auto known = names.equalities.find(*numbers);
    return known != names.equalities.end() ? ifNamed(model, known->second, name) : std::nullopt;
  }
  return std::nullopt;
}
}  // namespace generated_names_detail

namespace {
std::optional<GeneratedPredicate> rejectionNamed(const GeneratedNames& names, const Model& model,
                                                 std::string_view name) {
  std::optional<int32_t> made = findGenerated(names, model, name);
  return made ? rejectionRecord(model, *made) : std::nullopt;
}
}  // namespace

std::optional<int32_t> findGenerated(const GeneratedNames& names, const Model& model, std::string_view name) {
  // Before anything is generated, no name needs taking apart.
  if (generatedCount(model.generated) == 0) return std::nullopt;
  // A rejection's name falls through to findOther: in rej_P0_R1 level 0 is followed by _R1, which
  // is no counter.
  if (std::optional<int32_t> made = findUpdate(names, model, name)) return made;
  return findOther(names, model, name);
}

NameFamily familyOf(const Model& model, int32_t predicate) {
  if (!isGeneratedIndex(predicate)) return NameFamily::User;
  return familyOfKind(generatedRecord(model.generated, predicate).kind);
}

std::vector<std::string> generatedNamesOf(const Model& model, NameFamily family) {
  std::vector<std::string> names;
  forEachGenerated(model.generated, [&](int32_t predicate) {
    // Asking for Update or for Rejection gives the same names, since the two de-clash together.
    if (sameFamily(familyOf(model, predicate), family)) {
      names.push_back(predicateName(model.generated, predicate));
    }
  });
  return names;
}

bool hasReservedPrefix(std::string_view name) {
  return name.starts_with("@") || name.starts_with("^") || name.starts_with("_") || name.starts_with("\"_");
}

bool isUserPredicate(const GeneratedNames& names, const Model& model, std::string_view name) {
  if (hasReservedPrefix(name)) return false;
  auto index = find(model.predicates, name);
  // A name the table does not have passes this test and still counts as a user's unless it is a
  // generated one.
  if (index && kindOf(model.predicates, *index) == PredicateKind::BuiltIn) return false;
  return !isGeneratedName(names, model, name);
}

namespace {
bool updateMadeFor(const GeneratedNames& names, int32_t user, bool complement) {
  // -1 stands for a name without an entry and would make a wild key. The marks are kept without a
  // level, so one says that an update predicate exists at some level.
  if (user < 0) return false;
  std::size_t key = updateKey(user, complement);
  return key < names.updateMade.size() && names.updateMade[key] != 0;
}
}  // namespace

// What a made update predicate's name holds before its last "_P": a user's
// predicate or its complement with an update predicate, or "rej" once a
// rejection predicate was made.
bool hasUpdatePredicate(const GeneratedNames& names, const Model& model, std::string_view name) {
  const PredicateTable& predicates = model.predicates;
  return hasUpdatePredicateAt(names, name, find(predicates, name).value_or(-1),
                              find(predicates, complementName(name)).value_or(-1));
}

// For callers that already know the two indices, -1 for a missing one. For the name -p with only p
// in the table, entry is -1 and complement is p's index, so p's complement mark answers.
bool hasUpdatePredicateAt(const GeneratedNames& names, std::string_view name, int32_t entry, int32_t complement) {
  if (names.rejectionCount > 0 && name == rejectionStem) return true;
  return updateMadeFor(names, entry, false) || updateMadeFor(names, complement, true);
}

int32_t complementEntry(GeneratedNames& names, Model& model, int32_t entry) {
  // Entries added since the last call have no complement slot yet, so the list is extended before
  // it is read. The result is -1 when the complement is not in the table.
  extendComplements(names.complements, model.predicates);
  return names.complements.of[static_cast<std::size_t>(entry)];
}

std::optional<RejectionFacts> madeRejection(const GeneratedNames& names, const Model& model, std::string_view name) {
  std::optional<int32_t> made = findGenerated(names, model, name);
  std::optional<GeneratedPredicate> record = made ? rejectionRecord(model, *made) : std::nullopt;
  if (!record) return std::nullopt;
  RejectionFacts facts{record->level, record->rule, std::nullopt};
  const int32_t declash = declashOf(model.generated, *made);
  // Counter 0 is a real counter and -1 means none: rej_P1_R2 leaves declash empty, while
  // rej_P1_R2_0 sets it to 0.
  if (declash >= 0) facts.declash = static_cast<unsigned long>(declash);
  return facts;
}

bool isRejectionPredicate(const GeneratedNames& names, const Model& model, std::string_view name) {
  return rejectionNamed(names, model, name).has_value();
}

unsigned rejectionLevel(const GeneratedNames& names, const Model& model, std::string_view name) {
  std::optional<GeneratedPredicate> record = rejectionNamed(names, model, name);
  // Shifted by one so that 0 can mean "not a rejection": rej_P0_R3 gives 1.
  return record ? record->level + 1 : 0;
}

bool isGeneratedName(const GeneratedNames& names, const Model& model, std::string_view name) {
  return findGenerated(names, model, name).has_value();
}
