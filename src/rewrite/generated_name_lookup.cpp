// Reading what a name is: the generated predicate it belongs to, found from
// the name's pieces and checked by comparing the name it was given, and the
// questions the rewriting and the answer reader ask of a name.
#include <algorithm>

#include "model/model.h"
#include "rewrite/generated_names.h"
#include "rewrite/generated_names_detail.h"
#include "rewrite/rewritten_program.h"

namespace generated_names_detail {
// Kinds not tested here, such as Truth, Ok, OkLevel and Equality, share the Minimality family with
// the minimality rejections, and a kind added later would join them unless it gets a case.
NameFamily familyOfKind(GeneratedKind kind) {
  if (kind == GeneratedKind::Update) return NameFamily::Update;
  if (kind == GeneratedKind::Rejection || kind == GeneratedKind::Facts) return NameFamily::Rejection;
  return NameFamily::Minimality;
}

// Rejection predicates de-clash as update predicates do.
bool sameFamily(NameFamily a, NameFamily b) {
  // Both sides are mapped before the comparison, so the order of the arguments doesn't matter;
  // User and Minimality match only themselves.
  auto group = [](NameFamily family) { return family == NameFamily::Rejection ? NameFamily::Update : family; };
  return group(a) == group(b);
}

// A position past the end gives the same -1 as a slot that was never filled, so callers need only
// test for a negative result.
int32_t entryAt(const std::vector<int32_t>& list, std::size_t at) { return at < list.size() ? list[at] : -1; }

int32_t entryAt(const std::vector<std::vector<int32_t>>& lists, std::size_t at, std::size_t second) {
  return at < lists.size() ? entryAt(lists[at], second) : -1;
}

// Two neighbouring keys for each predicate: predicate 3 gives 6 for its own name and 7 for its
// complement. The predicate must not be negative, as the cast would turn it into a huge key.
std::size_t updateKey(int32_t predicate, bool complement) {
  return static_cast<std::size_t>(predicate) * 2 + (complement ? 1 : 0);
}

// Reads back what storeUpdate kept, in the same order: the computed index, the mark for an alias,
// then the entry in otherUpdates. The result is -1 while no update predicate was made for this
// user, polarity and level.
int32_t updateAt(const RewrittenProgram& rewritten, int32_t user, bool complement, unsigned level) {
  const GeneratedPredicates& generated = rewritten.model.generated;
  const GeneratedNames& names = rewritten.names;
  const int32_t laidOut = laidOutUpdate(generated, user, complement, level);
  if (laidOut >= 0) {
    // A computed index exists before its predicate does, so it counts only once it is made.
    if (isMadeLaidOut(generated, laidOut)) return laidOut;
    const auto at = static_cast<std::size_t>(laidOut - firstUpdateIndex);
    // The mark says that the complement's entry, taken with the opposite polarity, supplied the
    // predicate. storeUpdate sets it only when there is such a partner, so the partner's index can
    // be used without a test.
    if (at < names.aliasedUpdates.size() && names.aliasedUpdates[at]) {
      const int32_t partner = names.complements.of[static_cast<std::size_t>(user)];
      return laidOutUpdate(generated, partner, !complement, level);
    }
  }
  if (names.otherUpdates.empty()) return -1;
  // The update key fills the upper 32 bits and the level the lower ones: predicate 3 as complement
  // at level 2 is 7 << 32 | 2. storeUpdate must pack the key in the same way.
  auto found = names.otherUpdates.find(static_cast<uint64_t>(updateKey(user, complement)) << 32 | level);
  return found != names.otherUpdates.end() ? found->second : -1;
}

// The computed index answers if it was made; otherRejections holds just those rejections for which
// rejectionPredicateOf got a different index.
int32_t rejectionAt(const RewrittenProgram& rewritten, unsigned level, unsigned rule) {
  const int32_t laidOut = laidOutRejection(rewritten.model.generated, level, rule);
  if (laidOut >= 0 && isMadeLaidOut(rewritten.model.generated, laidOut)) return laidOut;
  const auto& others = rewritten.names.otherRejections;
  if (others.empty()) return -1;
  auto found = others.find({level, rule});
  return found != others.end() ? found->second : -1;
}

// The computed index follows from that of the rejection with the same level and rule, so no list
// is needed unless minimalityRejectionOf got a different one.
int32_t minimalityAt(const RewrittenProgram& rewritten, unsigned level, unsigned rule) {
  const int32_t laidOut = laidOutMinimality(laidOutRejection(rewritten.model.generated, level, rule));
  if (laidOut >= 0 && isMadeLaidOut(rewritten.model.generated, laidOut)) return laidOut;
  const auto& others = rewritten.names.otherMinimalityRejections;
  if (others.empty()) return -1;
  auto found = others.find({level, rule});
  return found != others.end() ? found->second : -1;
}

// predicate when its name is name: what the name's pieces point to is
// only a candidate, since de-clashing may have given it another name.
std::optional<int32_t> ifNamed(const RewrittenProgram& rewritten, int32_t predicate, std::string_view name) {
  // The negative test comes first so that callers can pass on the -1 of a failed look-up as it is.
  if (predicate < 0 || !hasGeneratedName(rewritten.model.generated, predicate, name)) return std::nullopt;
  return predicate;
}

// A user's predicate is turned away before its record is asked for; generated predicates of other
// kinds, minimality rejections included, give nothing either.
std::optional<GeneratedPredicate> rejectionRecord(const RewrittenProgram& rewritten, int32_t predicate) {
  if (!isGeneratedIndex(predicate)) return std::nullopt;
  const GeneratedPredicate record = generatedRecord(rewritten.model.generated, predicate);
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
  // Nine digits give at most 999999999, which fits a 32-bit unsigned. Leading zeros pass here, so
  // "007" reads as 7, and it is the comparison in ifNamed that turns such a spelling away.
  if (digits == 0 || digits > 9) return std::nullopt;
  unsigned value = 0;
  for (std::size_t at = 0; at < digits; ++at) value = value * 10 + static_cast<unsigned>(text[at] - '0');
  text.remove_prefix(digits);
  return value;
}

// "<base>_P<level>" and maybe "_<counter>", inside the quotes of a quoted
// base; the base is a user's predicate or the complement of one.
std::optional<int32_t> findUpdate(const RewrittenProgram& rewritten, std::string_view name) {
  const bool quoted = isQuotedName(name);
  std::string_view core = quoted ? name.substr(0, name.size() - 1) : name;
  // The last "_P" is the one that counts, since the base may contain another: "x_P1_P2" is base
  // "x_P1" at level 2.
  std::size_t mark = core.rfind("_P");
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = core.substr(mark + 2);
  std::optional<unsigned> level = readNumber(rest);
  if (!level) return std::nullopt;
  if (!rest.empty()) {
    if (rest[0] != '_') return std::nullopt;
    rest.remove_prefix(1);
    // The counter is checked for its form only; its value matters when ifNamed compares the whole
    // name.
    if (!readNumber(rest) || !rest.empty()) return std::nullopt;
  }
  // The base of a quoted name gets its closing quote back.
  std::string quotedBase;
  std::string_view base = core.substr(0, mark);
  if (quoted) {
    quotedBase = std::string(base) + '"';
    base = quotedBase;
  }
  // Finding the base isn't enough to stop: if its update predicate is unmade or named otherwise,
  // the complement's entry may still own the name. With only "-p" in the table, "p_P0" is found by
  // the second look-up.
  if (std::optional<int32_t> user = find(rewritten.model.predicates, base)) {
    if (auto made = ifNamed(rewritten, updateAt(rewritten, *user, false, *level), name)) return made;
  }
  if (std::optional<int32_t> user = find(rewritten.model.predicates, complementName(base))) {
    if (auto made = ifNamed(rewritten, updateAt(rewritten, *user, true, *level), name)) return made;
  }
  return std::nullopt;
}

// "<level>_R<rule>" at the front of text, which it then leaves.
std::optional<std::pair<unsigned, unsigned>> readLevelRule(std::string_view& text) {
  // "3_R12_0" gives level 3 and rule 12 and leaves "_0". After a failure text may be partly
  // consumed, so callers must give up on it.
  std::optional<unsigned> level = readNumber(text);
  if (!level || !text.starts_with("_R")) return std::nullopt;
  text.remove_prefix(2);
  std::optional<unsigned> rule = readNumber(text);
  if (!rule) return std::nullopt;
  return std::pair{*level, *rule};
}
}  // namespace

namespace generated_names_detail {
// The prefix and numbers only choose a candidate. What follows the numbers isn't parsed, because
// ifNamed compares the full name, de-clashing counter included.
std::optional<int32_t> findOther(const RewrittenProgram& rewritten, std::string_view name) {
  const GeneratedNames& names = rewritten.names;
  std::string_view rest = name;
  if (rest.starts_with("rej_P")) {
    rest.remove_prefix(5);
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(rewritten, rejectionAt(rewritten, numbers->first, numbers->second), name)
                   : std::nullopt;
  }
  if (rest.starts_with("fact_P")) {
    rest.remove_prefix(6);
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(rewritten, entryAt(names.facts, numbers->first, numbers->second), name) : std::nullopt;
  }
  if (rest.starts_with("mrej_P")) {
    rest.remove_prefix(6);
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(rewritten, minimalityAt(rewritten, numbers->first, numbers->second), name)
                   : std::nullopt;
  }
  if (rest.starts_with("is_true")) return ifNamed(rewritten, names.truth, name);
  if (rest.starts_with("ok")) {
    // "ok" also begins the level names, so a failed comparison with the plain atom goes on to
    // "ok_P<level>" instead of ending the search.
    if (auto made = ifNamed(rewritten, names.ok, name)) return made;
    if (!rest.starts_with("ok_P")) return std::nullopt;
    rest.remove_prefix(4);
    std::optional<unsigned> level = readNumber(rest);
    return level ? ifNamed(rewritten, entryAt(names.okLevels, *level), name) : std::nullopt;
  }
  if (rest.starts_with("eq_P")) {
    rest.remove_prefix(4);
    auto numbers = readLevelRule(rest);
    if (!numbers) return std::nullopt;
    // The pair is ordered as equalityPredicateOf was given it, so (1, 2) and (2, 1) are separate
    // entries.
    auto known = names.equalities.find(*numbers);
    return known != names.equalities.end() ? ifNamed(rewritten, known->second, name) : std::nullopt;
  }
  return std::nullopt;
}
}  // namespace generated_names_detail

namespace {
std::optional<GeneratedPredicate> rejectionNamed(const RewrittenProgram& rewritten, std::string_view name) {
  std::optional<int32_t> made = findGenerated(rewritten, name);
  return made ? rejectionRecord(rewritten, *made) : std::nullopt;
}
}  // namespace

std::optional<int32_t> findGenerated(const RewrittenProgram& rewritten, std::string_view name) {
  if (generatedCount(rewritten.model.generated) == 0) return std::nullopt;
  // "rej_P0_R1" drops out of findUpdate without a table look-up: after level 0 the rest is "_R1",
  // where a counter would need digits.
  if (std::optional<int32_t> made = findUpdate(rewritten, name)) return made;
  return findOther(rewritten, name);
}

NameFamily familyOf(const RewrittenProgram& rewritten, int32_t predicate) {
  if (!isGeneratedIndex(predicate)) return NameFamily::User;
  return familyOfKind(generatedRecord(rewritten.model.generated, predicate).kind);
}

std::vector<std::string> generatedNamesOf(const RewrittenProgram& rewritten, NameFamily family) {
  std::vector<std::string> names;
  forEachGenerated(rewritten.model.generated, [&](int32_t predicate) {
    // Asking for Update also returns the rejection and fact names, and the reverse, since they
    // de-clash together. Asking for User returns an empty list.
    if (sameFamily(familyOf(rewritten, predicate), family)) {
      names.push_back(predicateName(rewritten.model.generated, predicate));
    }
  });
  return names;
}

bool hasReservedPrefix(std::string_view name) {
  return name.starts_with("@") || name.starts_with("^") || name.starts_with("_") || name.starts_with("\"_");
}

// A name absent from the predicate table still counts as the user's, provided it has no reserved
// prefix and no generated predicate bears it.
bool isUserPredicate(const RewrittenProgram& rewritten, std::string_view name) {
  if (hasReservedPrefix(name)) return false;
  auto index = find(rewritten.model.predicates, name);
  if (index && kindOf(rewritten.model.predicates, *index) == PredicateKind::BuiltIn) return false;
  return !isGeneratedName(rewritten, name);
}

namespace {
bool updateMadeFor(const GeneratedNames& names, int32_t user, bool complement) {
  if (user < 0) return false;
  std::size_t key = updateKey(user, complement);
  // The marks grow only when storeUpdate needs them, so a key past the end means nothing was made.
  // One mark covers all levels of a polarity.
  return key < names.updateMade.size() && names.updateMade[key] != 0;
}
}  // namespace

// What a made update predicate's name holds before its last "_P": a user's
// predicate or its complement with an update predicate, or "rej" once a
// rejection predicate was made.
bool hasUpdatePredicate(const RewrittenProgram& rewritten, std::string_view name) {
  const PredicateTable& predicates = rewritten.model.predicates;
  return hasUpdatePredicateAt(rewritten, name, find(predicates, name).value_or(-1),
                              find(predicates, complementName(name)).value_or(-1));
}

// Takes the table indices of name and of its complement, -1 for one that isn't entered. The second
// is tested with the complement polarity, because its update predicates of that polarity are named
// after name.
bool hasUpdatePredicateAt(const RewrittenProgram& rewritten, std::string_view name, int32_t entry,
                          int32_t complement) {
  const GeneratedNames& names = rewritten.names;
  if (names.rejectionCount > 0 && name == "rej") return true;
  return updateMadeFor(names, entry, false) || updateMadeFor(names, complement, true);
}

// The pairs are extended first, since entry may be newer than the last look at the table. It must
// be a valid index; a negative result means that its complement has no entry.
int32_t complementEntry(RewrittenProgram& rewritten, int32_t entry) {
  extendComplements(rewritten.names.complements, rewritten.model.predicates);
  return rewritten.names.complements.of[static_cast<std::size_t>(entry)];
}

std::optional<RejectionFacts> madeRejection(const RewrittenProgram& rewritten, std::string_view name) {
  std::optional<int32_t> made = findGenerated(rewritten, name);
  std::optional<GeneratedPredicate> record = made ? rejectionRecord(rewritten, *made) : std::nullopt;
  if (!record) return std::nullopt;
  RejectionFacts facts{record->level, record->rule, std::nullopt};
  // A negative counter means the name kept its stem, and declash then stays empty; "rej_P2_R5_0"
  // gives level 2, rule 5 and declash 0.
  const int32_t declash = declashOf(rewritten.model.generated, *made);
  if (declash >= 0) facts.declash = static_cast<unsigned long>(declash);
  return facts;
}

bool isRejectionPredicate(const RewrittenProgram& rewritten, std::string_view name) {
  return rejectionNamed(rewritten, name).has_value();
}

// Levels are shifted up by one to keep 0 for a name that is no rejection predicate: a rejection at
// level 0 returns 1.
unsigned rejectionLevel(const RewrittenProgram& rewritten, std::string_view name) {
  std::optional<GeneratedPredicate> record = rejectionNamed(rewritten, name);
  return record ? record->level + 1 : 0;
}

// Only a predicate already made counts: "p_P0" is not generated until its update predicate exists,
// whatever its form.
bool isGeneratedName(const RewrittenProgram& rewritten, std::string_view name) {
  return findGenerated(rewritten, name).has_value();
}
