// Reading what a name is: the generated predicate it belongs to, found from
// the name's pieces and checked by comparing the name it was given, and the
// questions the rewriting and the answer reader ask of a name.
#include <algorithm>

#include "model/model.h"
#include "rewrite/generated_names.h"
#include "rewrite/generated_names_detail.h"

namespace generated_names_detail {
NameFamily familyOfKind(GeneratedKind kind) {
  if (kind == GeneratedKind::Update) return NameFamily::Update;
  if (kind == GeneratedKind::Rejection || kind == GeneratedKind::Facts) return NameFamily::Rejection;
  return NameFamily::Minimality;
}

// Rejection predicates de-clash as update predicates do.
bool sameFamily(NameFamily a, NameFamily b) {
  auto group = [](NameFamily family) { return family == NameFamily::Rejection ? NameFamily::Update : family; };
  return group(a) == group(b);
}

int32_t entryAt(const std::vector<int32_t>& list, std::size_t at) { return at < list.size() ? list[at] : -1; }

int32_t entryAt(const std::vector<std::vector<int32_t>>& lists, std::size_t at, std::size_t second) {
  return at < lists.size() ? entryAt(lists[at], second) : -1;
}

std::size_t updateKey(int32_t predicate, bool complement) {
  return static_cast<std::size_t>(predicate) * 2 + (complement ? 1 : 0);
}

int32_t updateAt(const GeneratedNames& names, std::size_t key, unsigned level) {
  if (level >= names.levelStride) return -1;
  return entryAt(names.updates, key * names.levelStride + level);
}

// predicate when its name is name: what the name's pieces point to is
// only a candidate, since de-clashing may have given it another name.
std::optional<int32_t> ifNamed(int32_t predicate, std::string_view name) {
  if (predicate < 0 || !hasGeneratedName(generatedPredicates, predicate, name)) return std::nullopt;
  return predicate;
}

const GeneratedPredicate* rejectionRecord(int32_t predicate) {
  if (!isGeneratedIndex(predicate)) return nullptr;
  const GeneratedPredicate& record = generatedRecord(generatedPredicates, predicate);
  return record.kind == GeneratedKind::Rejection ? &record : nullptr;
}
}  // namespace generated_names_detail

using namespace generated_names_detail;

namespace {
// The decimal number at the front of text, which it then leaves; none
// without digits or with more than any level or rule number has.
std::optional<unsigned> readNumber(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 9) return std::nullopt;
  unsigned value = 0;
  for (std::size_t at = 0; at < digits; ++at) value = value * 10 + static_cast<unsigned>(text[at] - '0');
  text.remove_prefix(digits);
  return value;
}

// "<base>_P<level>" and maybe "_<counter>", inside the quotes of a quoted
// base; the base is a user's predicate or the complement of one.
std::optional<int32_t> findUpdate(std::string_view name) {
  const bool quoted = isQuotedName(name);
  std::string_view core = quoted ? name.substr(0, name.size() - 1) : name;
  std::size_t mark = core.rfind("_P");
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = core.substr(mark + 2);
  std::optional<unsigned> level = readNumber(rest);
  if (!level) return std::nullopt;
  if (!rest.empty()) {
    if (rest[0] != '_') return std::nullopt;
    rest.remove_prefix(1);
    if (!readNumber(rest) || !rest.empty()) return std::nullopt;
  }
  // The base of a quoted name gets its closing quote back.
  std::string quotedBase;
  std::string_view base = core.substr(0, mark);
  if (quoted) {
    quotedBase = std::string(base) + '"';
    base = quotedBase;
  }
  const GeneratedNames& names = generatedNames;
  if (std::optional<int32_t> user = find(predicates, base)) {
    if (auto made = ifNamed(updateAt(names, updateKey(*user, false), *level), name)) return made;
  }
  if (std::optional<int32_t> user = find(predicates, complementName(base))) {
    if (auto made = ifNamed(updateAt(names, updateKey(*user, true), *level), name)) return made;
  }
  return std::nullopt;
}

// "<level>_R<rule>" at the front of text, which it then leaves.
std::optional<std::pair<unsigned, unsigned>> readLevelRule(std::string_view& text) {
  std::optional<unsigned> level = readNumber(text);
  if (!level || !text.starts_with("_R")) return std::nullopt;
  text.remove_prefix(2);
  std::optional<unsigned> rule = readNumber(text);
  if (!rule) return std::nullopt;
  return std::pair{*level, *rule};
}
}  // namespace

namespace generated_names_detail {
std::optional<int32_t> findOther(std::string_view name) {
  const GeneratedNames& names = generatedNames;
  std::string_view rest = name;
  if (rest.starts_with("rej_P")) {
    rest.remove_prefix(5);
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(entryAt(names.rejections, numbers->first, numbers->second), name) : std::nullopt;
  }
  if (rest.starts_with("fact_P")) {
    rest.remove_prefix(6);
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(entryAt(names.facts, numbers->first, numbers->second), name) : std::nullopt;
  }
  if (rest.starts_with("mrej_P")) {
    rest.remove_prefix(6);
    auto numbers = readLevelRule(rest);
    return numbers ? ifNamed(entryAt(names.minimalityRejections, numbers->first, numbers->second), name)
                   : std::nullopt;
  }
  if (rest.starts_with("is_true")) return ifNamed(names.truth, name);
  if (rest.starts_with("ok")) {
    if (auto made = ifNamed(names.ok, name)) return made;
    if (!rest.starts_with("ok_P")) return std::nullopt;
    rest.remove_prefix(4);
    std::optional<unsigned> level = readNumber(rest);
    return level ? ifNamed(entryAt(names.okLevels, *level), name) : std::nullopt;
  }
  if (rest.starts_with("eq_P")) {
    rest.remove_prefix(4);
    auto numbers = readLevelRule(rest);
    if (!numbers) return std::nullopt;
    auto known = names.equalities.find(*numbers);
    return known != names.equalities.end() ? ifNamed(known->second, name) : std::nullopt;
  }
  return std::nullopt;
}
}  // namespace generated_names_detail

namespace {
const GeneratedPredicate* rejectionNamed(std::string_view name) {
  std::optional<int32_t> made = findGenerated(name);
  return made ? rejectionRecord(*made) : nullptr;
}
}  // namespace

std::optional<int32_t> findGenerated(std::string_view name) {
  if (generatedCount(generatedPredicates) == 0) return std::nullopt;
  if (std::optional<int32_t> made = findUpdate(name)) return made;
  return findOther(name);
}

NameFamily familyOf(int32_t predicate) {
  if (!isGeneratedIndex(predicate)) return NameFamily::User;
  return familyOfKind(generatedRecord(generatedPredicates, predicate).kind);
}

std::vector<std::string> generatedNamesOf(NameFamily family) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < generatedCount(generatedPredicates); ++at) {
    int32_t predicate = firstGeneratedIndex + static_cast<int32_t>(at);
    if (sameFamily(familyOf(predicate), family)) names.push_back(predicateName(generatedPredicates, predicate));
  }
  return names;
}

bool hasReservedPrefix(std::string_view name) {
  return name.starts_with("@") || name.starts_with("^") || name.starts_with("_") || name.starts_with("\"_");
}

bool isUserPredicate(std::string_view name) {
  if (hasReservedPrefix(name)) return false;
  auto index = find(predicates, name);
  if (index && kindOf(predicates, *index) == PredicateKind::BuiltIn) return false;
  return !isGeneratedName(name);
}

// What a made update predicate's name holds before its last "_P": a user's
// predicate or its complement with an update predicate, or "rej" once a
// rejection predicate was made.
bool hasUpdatePredicate(std::string_view name) {
  const GeneratedNames& names = generatedNames;
  if (name == "rej" && names.rejectionCount > 0) return true;
  auto madeFor = [&names](int32_t user, bool complement) {
    std::size_t key = updateKey(user, complement);
    return key < names.updateMade.size() && names.updateMade[key] != 0;
  };
  if (std::optional<int32_t> user = find(predicates, name); user && madeFor(*user, false)) return true;
  std::optional<int32_t> user = find(predicates, complementName(name));
  return user && madeFor(*user, true);
}

std::optional<RejectionFacts> madeRejection(std::string_view name) {
  std::optional<int32_t> made = findGenerated(name);
  const GeneratedPredicate* record = made ? rejectionRecord(*made) : nullptr;
  if (record == nullptr) return std::nullopt;
  RejectionFacts facts{record->level, record->rule, std::nullopt};
  const int32_t declash = declashOf(generatedPredicates, *made);
  if (declash >= 0) facts.declash = static_cast<unsigned long>(declash);
  return facts;
}

bool isRejectionPredicate(std::string_view name) { return rejectionNamed(name) != nullptr; }

unsigned rejectionLevel(std::string_view name) {
  const GeneratedPredicate* record = rejectionNamed(name);
  return record != nullptr ? record->level + 1 : 0;
}

bool isGeneratedName(std::string_view name) { return findGenerated(name).has_value(); }
