#include "rewrite/generated_names.h"

#include "base/failure.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"

GeneratedNames& generatedNames = *new GeneratedNames;

namespace {
// A quoted name ("odd name", -"odd name") takes its suffixes inside the
// quotes: "odd name"_P1 would be no name at all for the solver.
bool isQuoted(std::string_view name) {
  if (name.starts_with("-")) name.remove_prefix(1);
  return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

std::string withSuffix(std::string_view name, std::string_view suffix) {
  std::string result(name);
  result.insert(isQuoted(name) ? result.size() - 1 : result.size(), suffix);
  return result;
}

// Rejection predicates de-clash as update predicates do.
bool sameFamily(NameFamily a, NameFamily b) {
  auto group = [](NameFamily family) { return family == NameFamily::Rejection ? NameFamily::Update : family; };
  return group(a) == group(b);
}

struct Made {
  int32_t index = 0;
  bool added = false;
};

// De-clashes base against the predicate table within family, and enters
// the result there. A name is new only when its complement is new as well
// (or is of the same family): p_P0 of the user would otherwise be the
// classical negation of the generated -p_P0. Since both polarities are
// tested, a name and its complement always get the same suffix. A name
// already made in its family is always accepted.
// When declash is given, it receives the counter of the suffix the name
// got, or nothing when it kept its base name.
Made registerName(NameFamily family, std::string base, int32_t arity, std::string_view errorText,
                  std::optional<unsigned long>* declash = nullptr) {
  std::string name = std::move(base);
  std::string stem;
  for (unsigned long counter = 0;; ++counter) {
    if (declash != nullptr) *declash = counter == 0 ? std::nullopt : std::optional(counter - 1);
    std::optional<int32_t> known = find(predicates, name);
    if (known && sameFamily(familyOf(*known), family)) {
      if (arityOf(predicates, *known) != arity) failRewriting(internalError(errorText));
      return {*known, false};
    }
    if (!known) {
      std::optional<int32_t> complement = find(predicates, complementName(name));
      if (!complement || sameFamily(familyOf(*complement), family)) break;
    }
    if (counter == 0) stem = name;
    name = withSuffix(stem, "_" + std::to_string(counter));
  }
  int32_t index = insert(predicates, name, arity, PredicateKind::IDB).index;
  GeneratedNames& names = generatedNames;
  if (names.families.size() <= static_cast<std::size_t>(index)) {
    names.families.resize(static_cast<std::size_t>(count(predicates)), NameFamily::User);
  }
  names.families[static_cast<std::size_t>(index)] = family;
  if (family == NameFamily::Minimality) {
    ++names.minimalityCount;
  } else {
    ++names.updateCount;
  }
  return {index, true};
}

std::string levelName(std::string_view name, unsigned level) {
  return withSuffix(name, "_P" + std::to_string(level));
}

// The update predicate of base at level; base is what the made name holds
// before its last "_P", so it is the name that has an update predicate.
int32_t makeUpdate(const std::string& base, unsigned level, int32_t arity, bool noteBase) {
  Made made = registerName(NameFamily::Update, levelName(base, level), arity, "Error storing update predicate.");
  if (noteBase) intern(generatedNames.updateBases, base);
  return made.index;
}

// "<prefix>_P<level>_R<rule>", and "_<counter>" when de-clashing gave one.
std::string levelRuleName(std::string_view prefix, unsigned level, unsigned rule,
                          std::optional<unsigned long> declash = std::nullopt) {
  std::string name = levelName(prefix, level);
  name += "_R";
  name += std::to_string(rule);
  if (declash) {
    name += "_";
    name += std::to_string(*declash);
  }
  return name;
}

const RejectionFacts* factsOf(int32_t predicate) {
  const GeneratedNames& names = generatedNames;
  auto at = static_cast<std::size_t>(predicate);
  if (at >= names.rejectionOf.size() || names.rejectionOf[at] < 0) return nullptr;
  return &names.rejections[static_cast<std::size_t>(names.rejectionOf[at])];
}

const RejectionFacts* factsOf(std::string_view name) {
  std::optional<int32_t> index = find(predicates, name);
  return index ? factsOf(*index) : nullptr;
}
}  // namespace

void resetGeneratedNames() { generatedNames = GeneratedNames{}; }

void prepareUpdateCache(unsigned levels) {
  GeneratedNames& names = generatedNames;
  auto keys = static_cast<std::size_t>(count(predicates)) * 2;
  names.cachedLevels = levels;
  names.updateCache.assign(keys * levels, -1);
  names.baseNoted.assign(keys, 0);
}

std::string complementName(std::string_view name) {
  if (!name.empty() && name[0] == '-') return std::string(name.substr(1));
  return "-" + std::string(name);
}

int32_t updatePredicateOf(int32_t predicate, bool complement, unsigned level, int32_t arity) {
  GeneratedNames& names = generatedNames;
  const std::size_t key = static_cast<std::size_t>(predicate) * 2 + (complement ? 1 : 0);
  const bool cached = key < names.baseNoted.size() && level < names.cachedLevels;
  const std::size_t slot = key * names.cachedLevels + level;
  if (cached && names.updateCache[slot] >= 0) return names.updateCache[slot];
  const std::string& name = nameOf(predicates, predicate);
  std::string base = complement ? complementName(name) : name;
  int32_t made = makeUpdate(base, level, arity, !cached || names.baseNoted[key] == 0);
  if (cached) {
    names.updateCache[slot] = made;
    names.baseNoted[key] = 1;
  }
  return made;
}

int32_t rejectionPredicateOf(unsigned level, unsigned rule, int32_t arity) {
  std::optional<unsigned long> declash;
  Made made = registerName(NameFamily::Rejection, levelRuleName("rej", level, rule), arity,
                           "Error storing rejection predicate.", &declash);
  if (made.added) {
    GeneratedNames& names = generatedNames;
    if (names.rejections.empty()) intern(names.updateBases, "rej");
    names.rejectionOf.resize(names.families.size(), -1);
    names.rejectionOf[static_cast<std::size_t>(made.index)] = static_cast<int32_t>(names.rejections.size());
    names.rejections.push_back(RejectionFacts{level, rule, declash});
  }
  return made.index;
}

int32_t minimalityRejectionOf(int32_t rejection, int32_t arity) {
  const RejectionFacts* facts = factsOf(rejection);
  if (facts == nullptr) return rejection;
  return registerName(NameFamily::Minimality, levelRuleName("mrej", facts->level, facts->rule, facts->declash),
                      arity, "Error storing minimality predicate.")
      .index;
}

int32_t truthPredicate() {
  return registerName(NameFamily::Minimality, "is_true", 0, "Error storing truth atom.").index;
}

int32_t okPredicateOf() { return registerName(NameFamily::Minimality, "ok", 0, "Error storing ok atom.").index; }

int32_t okLevelPredicate(unsigned level) {
  return registerName(NameFamily::Minimality, levelName("ok", level), 0, "Error storing ok predicate.").index;
}

int32_t equalityPredicateOf(unsigned a, unsigned b) {
  return registerName(NameFamily::Minimality, levelRuleName("eq", a, b), 0, "Error storing equality predicate.")
      .index;
}

std::string updatePredicate(std::string_view name, unsigned level, int32_t arity) {
  return nameOf(predicates, makeUpdate(std::string(name), level, arity, true));
}

std::string complementUpdatePredicate(std::string_view name, unsigned level, int32_t arity) {
  return nameOf(predicates, makeUpdate(complementName(name), level, arity, true));
}

std::string rejectionPredicate(unsigned level, unsigned rule, int32_t arity) {
  return nameOf(predicates, rejectionPredicateOf(level, rule, arity));
}

std::string minimalityRejectionPredicate(std::string_view rejection, int32_t arity) {
  std::optional<int32_t> index = find(predicates, rejection);
  if (!index || factsOf(*index) == nullptr) return std::string(rejection);
  return nameOf(predicates, minimalityRejectionOf(*index, arity));
}

std::string truthAtom() { return nameOf(predicates, truthPredicate()); }
std::string okAtom() { return nameOf(predicates, okPredicateOf()); }
std::string okPredicate(unsigned level) { return nameOf(predicates, okLevelPredicate(level)); }
std::string equalityPredicate(unsigned a, unsigned b) { return nameOf(predicates, equalityPredicateOf(a, b)); }

int32_t enterGeneratedPredicate(std::string_view name, int32_t arity) {
  int32_t index = enterPredicate(name, arity, PredicateKind::IDB);
  if (index != noPredicate) return index;
  failRewriting(Failure{1, "", Ending::AtOnce});
  return 0;
}

NameFamily familyOf(int32_t predicate) {
  const std::vector<NameFamily>& families = generatedNames.families;
  auto at = static_cast<std::size_t>(predicate);
  return at < families.size() ? families[at] : NameFamily::User;
}

std::vector<const std::string*> generatedNamesOf(NameFamily family) {
  std::vector<const std::string*> names;
  const std::vector<NameFamily>& families = generatedNames.families;
  for (std::size_t at = 0; at < families.size(); ++at) {
    if (families[at] != NameFamily::User && sameFamily(families[at], family)) {
      names.push_back(&nameOf(predicates, static_cast<int32_t>(at)));
    }
  }
  return names;
}

bool hasReservedPrefix(std::string_view name) {
  return name.starts_with("@") || name.starts_with("^") || name.starts_with("_") || name.starts_with("\"_");
}

bool isUserPredicate(std::string_view name) {
  if (hasReservedPrefix(name)) return false;
  auto index = find(predicates, name);
  if (!index) return true;
  return kindOf(predicates, *index) != PredicateKind::BuiltIn && familyOf(*index) == NameFamily::User;
}

bool hasUpdatePredicate(std::string_view name) { return find(generatedNames.updateBases, name).has_value(); }

std::optional<RejectionFacts> madeRejection(std::string_view name) {
  const RejectionFacts* facts = factsOf(name);
  if (facts == nullptr) return std::nullopt;
  return *facts;
}

bool isRejectionPredicate(std::string_view name) { return factsOf(name) != nullptr; }

unsigned rejectionLevel(std::string_view name) {
  const RejectionFacts* facts = factsOf(name);
  return facts != nullptr ? facts->level + 1 : 0;
}

bool isGeneratedName(std::string_view name) {
  std::optional<int32_t> index = find(predicates, name);
  return index && familyOf(*index) != NameFamily::User;
}

std::optional<TermList> variableList(int32_t count) {
  if (count <= 0) return std::nullopt;
  TermList list;
  for (int32_t number = 0; number < count; ++number) list.push_back(Term{TermKind::Variable, number});
  return list;
}

std::optional<TermList> ruleVariables(const Rule& rule) {
  int32_t highest = 0;
  auto look = [&highest](const Atom& atom) {
    if (!atom.arguments) return;
    for (const auto& term : *atom.arguments) {
      if (term.kind == TermKind::Variable && term.value + 1 > highest) highest = term.value + 1;
    }
  };
  if (rule.head) {
    for (const auto& atom : *rule.head) look(atom);
  }
  if (rule.body) {
    for (const auto& literal : rule.body->literals) look(literal.atom);
  }
  return variableList(highest);
}
