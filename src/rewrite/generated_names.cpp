#include "rewrite/generated_names.h"


#include "base/failure.h"
#include "model/model.h"
#include "rewrite/rewritten_program.h"

PredicateTable& updatePredicates = *new PredicateTable;
PredicateTable& minimalityPredicates = *new PredicateTable;

namespace {
// Every update-registry name cut before its last "_P": answers
// hasUpdatePredicate without a scan of the registry.
ConstantTable& namesWithUpdatePredicate = *new ConstantTable;

// The rejection predicates made so far, with their facts at the same index.
// The update predicates of a user's predicate that begins with "rej"
// (reject_P0, rej_P5_R1_P0) share the registry and the prefix, so only this
// record tells them apart from the rejections.
ConstantTable& rejectionNames = *new ConstantTable;
std::vector<RejectionFacts>& rejectionFacts = *new std::vector<RejectionFacts>;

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

// Whether name belongs to somebody else than the registry: to the user or
// to the other family.
bool takenOutside(const PredicateTable& registry, std::string_view name) {
  return contains(predicates, name) && !contains(registry, name);
}

// De-clashes base against the predicate table within the family of
// registry, and records the result there. A name is new only when its
// complement is new as well: p_P0 of the user would otherwise be the
// classical negation of the generated -p_P0. Since both polarities are
// tested, a name and its complement always get the same suffix. A name
// already in its registry is always accepted, so most requests take a
// single look-up.
// When declash is given, it receives the counter of the suffix the name
// got, or nothing when it kept its base name.
std::string registerName(PredicateTable& registry, std::string base, int32_t arity, std::string_view errorText,
                         std::optional<unsigned long>* declash = nullptr) {
  std::string name = std::move(base);
  for (unsigned long counter = 0;; ++counter) {
    if (declash != nullptr) *declash = counter == 0 ? std::nullopt : std::optional(counter - 1);
    auto known = find(registry, name);
    if (known) {
      if (arityOf(registry, *known) != arity) failRewriting(internalError(errorText));
      return name;
    }
    if (!takenOutside(registry, name) && !takenOutside(registry, complementName(name))) break;
    if (counter == 0) base = name;
    name = withSuffix(base, "_" + std::to_string(counter));
  }
  insert(registry, name, arity, PredicateKind::IDB);
  if (&registry == &updatePredicates) {
    std::size_t cut = name.rfind("_P");
    if (cut != std::string::npos && isQuoted(name)) {
      intern(namesWithUpdatePredicate, name.substr(0, cut) + '"');
    } else if (cut != std::string::npos) {
      intern(namesWithUpdatePredicate, std::string_view(name).substr(0, cut));
    }
  }
  return name;
}

std::string levelName(std::string_view name, unsigned level) {
  return withSuffix(name, "_P" + std::to_string(level));
}
}  // namespace

void resetGeneratedNames() {
  updatePredicates = PredicateTable{};
  minimalityPredicates = PredicateTable{};
  namesWithUpdatePredicate = ConstantTable{};
  rejectionNames = ConstantTable{};
  rejectionFacts.clear();
}

std::string complementName(std::string_view name) {
  if (!name.empty() && name[0] == '-') return std::string(name.substr(1));
  return "-" + std::string(name);
}

std::string updatePredicate(std::string_view name, unsigned level, int32_t arity) {
  return registerName(updatePredicates, levelName(name, level), arity, "Error storing update predicate.");
}

std::string complementUpdatePredicate(std::string_view name, unsigned level, int32_t arity) {
  return registerName(updatePredicates, levelName(complementName(name), level), arity,
                      "Error storing update predicate.");
}

namespace {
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
}  // namespace

std::string rejectionPredicate(unsigned level, unsigned rule, int32_t arity) {
  std::optional<unsigned long> declash;
  std::string name = registerName(updatePredicates, levelRuleName("rej", level, rule), arity,
                                  "Error storing rejection predicate.", &declash);
  auto index = static_cast<std::size_t>(intern(rejectionNames, name));
  if (index == rejectionFacts.size()) rejectionFacts.push_back(RejectionFacts{level, rule, declash});
  return name;
}

std::string factsPredicate(unsigned level, unsigned rule, int32_t arity) {
  return registerName(updatePredicates, levelRuleName("fact", level, rule), arity, "Error storing fact predicate.");
}

std::string minimalityRejectionPredicate(std::string_view rejection, int32_t arity) {
  std::optional<RejectionFacts> facts = madeRejection(rejection);
  if (!facts) return std::string(rejection);
  return registerName(minimalityPredicates, levelRuleName("mrej", facts->level, facts->rule, facts->declash), arity,
                      "Error storing minimality predicate.");
}

std::string truthAtom() { return registerName(minimalityPredicates, "is_true", 0, "Error storing truth atom."); }

std::string okAtom() { return registerName(minimalityPredicates, "ok", 0, "Error storing ok atom."); }

std::string okPredicate(unsigned level) {
  return registerName(minimalityPredicates, levelName("ok", level), 0, "Error storing ok predicate.");
}

std::string equalityPredicate(unsigned a, unsigned b) {
  return registerName(minimalityPredicates, levelRuleName("eq", a, b), 0, "Error storing equality predicate.");
}

int32_t enterGeneratedPredicate(std::string_view name, int32_t arity) {
  int32_t index = enterPredicate(name, arity, PredicateKind::IDB);
  if (index != noPredicate) return index;
  failRewriting(Failure{1, "", Ending::AtOnce});
  return 0;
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

bool hasUpdatePredicate(std::string_view name) {
  return find(namesWithUpdatePredicate, name).has_value();
}

std::optional<RejectionFacts> madeRejection(std::string_view name) {
  auto index = find(rejectionNames, name);
  if (!index) return std::nullopt;
  return rejectionFacts[static_cast<std::size_t>(*index)];
}

bool isRejectionPredicate(std::string_view name) { return find(rejectionNames, name).has_value(); }

unsigned rejectionLevel(std::string_view name) {
  std::optional<RejectionFacts> facts = madeRejection(name);
  return facts ? facts->level + 1 : 0;
}

bool isGeneratedName(std::string_view name) {
  return contains(updatePredicates, name) || contains(minimalityPredicates, name);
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
