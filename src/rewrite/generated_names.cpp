#include "rewrite/generated_names.h"

#include <algorithm>

#include "base/failure.h"
#include "base/output.h"
#include "model/model.h"
#include "rewrite/generated_names_detail.h"
#include "rewrite/rewritten_program.h"

using namespace generated_names_detail;

namespace {
std::string withSuffix(std::string_view name, std::string_view suffix) {
  std::string result(name);
  result.insert(isQuotedName(name) ? result.size() - 1 : result.size(), suffix);
  return result;
}

std::string levelName(std::string_view name, unsigned level) {
  return withSuffix(name, "_P" + std::to_string(level));
}

// "<prefix>_P<level>_R<rule>", and "_<counter>" when de-clashing gave one.
std::string levelRuleName(std::string_view prefix, unsigned level, unsigned rule, int32_t declash = -1) {
  std::string name = levelName(prefix, level);
  name += "_R";
  name += std::to_string(rule);
  if (declash >= 0) {
    name += "_";
    name += std::to_string(declash);
  }
  return name;
}

void store(std::vector<int32_t>& list, std::size_t at, int32_t predicate) {
  if (list.size() <= at) list.resize(at + 1, -1);
  list[at] = predicate;
}

void store(std::vector<std::vector<int32_t>>& lists, std::size_t at, std::size_t second, int32_t predicate) {
  if (lists.size() <= at) lists.resize(at + 1);
  store(lists[at], second, predicate);
}

// What updatePredicateOf made of the user's predicate at level: nothing to
// keep when it is the one computed for them, a mark when it is that of their
// complement pair, else an entry of its own.
void storeUpdate(RewrittenProgram& rewritten, int32_t user, bool complement, unsigned level, int32_t predicate) {
  GeneratedNames& names = rewritten.names;
  const GeneratedPredicates& generated = rewritten.model.generated;
  const std::size_t key = updateKey(user, complement);
  if (key >= names.updateMade.size()) {
    names.updateMade.resize(std::max({key + 1, names.updateMade.size() + names.updateMade.size() / 2,
                                      static_cast<std::size_t>(count(rewritten.model.predicates)) * 2}),
                            0);
  }
  names.updateMade[key] = 1;
  const int32_t laidOut = laidOutUpdate(generated, user, complement, level);
  if (predicate == laidOut) return;
  const int32_t partner = names.complements.of[static_cast<std::size_t>(user)];
  if (laidOut >= 0 && partner >= 0 && predicate == laidOutUpdate(generated, partner, !complement, level)) {
    const auto at = static_cast<std::size_t>(laidOut - firstUpdateIndex);
    if (at >= names.aliasedUpdates.size()) names.aliasedUpdates.resize(std::max(at + 1, generated.updateSlots.size()));
    names.aliasedUpdates[at] = true;
    return;
  }
  names.otherUpdates[static_cast<uint64_t>(key) << 32 | level] = predicate;
}

// Every generated name has "_P" and a digit in it, or is (after the sign of
// a complement) "is_true" or "ok" with a counter perhaps; a name of the
// predicate table that has neither can never be in a generated one's way.
bool looksGenerated(std::string_view name) {
  std::string_view unsigned_ = name.starts_with("-") ? name.substr(1) : name;
  if (unsigned_.starts_with("is_true") || unsigned_.starts_with("ok")) return true;
  for (std::size_t at = name.find("_P"); at != std::string_view::npos; at = name.find("_P", at + 1)) {
    if (at + 2 < name.size() && name[at + 2] >= '0' && name[at + 2] <= '9') return true;
  }
  return false;
}

// Looks at the entries the predicate table got since the last time: its
// lookalikes and the pairs of complementary names. Each entry is looked at
// once, so an update predicate costs no look-up of its complement's name.
void lookAtNewEntries(RewrittenProgram& rewritten, GeneratedNames& names) {
  // Asked for every name made, when there is seldom anything new.
  const int32_t entries = count(rewritten.model.predicates);
  if (names.entriesLookedAt == entries && names.complements.of.size() == static_cast<std::size_t>(entries)) return;
  for (; names.entriesLookedAt < entries; ++names.entriesLookedAt) {
    const std::string_view entry = nameOf(rewritten.model.predicates, names.entriesLookedAt);
    if (looksGenerated(entry)) intern(names.lookalikes, entry);
  }
  extendComplements(names.complements, rewritten.model.predicates);
}

// Whether name is in the predicate table, asked of its lookalikes only.
bool inPredicateTable(RewrittenProgram& rewritten, std::string_view name) {
  GeneratedNames& names = rewritten.names;
  lookAtNewEntries(rewritten, names);
  return count(names.lookalikes) != 0 && find(names.lookalikes, name).has_value();
}

// Whether a name that no generated predicate has is somebody else's: the
// user's, or its complement the user's or the other family's. A name is new
// only when its complement is new as well: p_P0 of the user would otherwise
// be the classical negation of the generated -p_P0. Since both polarities
// are tested, a name and its complement always get the same suffix.
// madeAs(complement) gives a generated predicate of that name, if one of
// the other family has it.
template <typename MadeAs>
bool takenOutside(RewrittenProgram& rewritten, NameFamily family, const std::string& name, MadeAs madeAs) {
  if (inPredicateTable(rewritten, name)) return true;
  std::string complement = complementName(name);
  if (inPredicateTable(rewritten, complement)) return true;
  std::optional<int32_t> other = madeAs(complement);
  return other && !sameFamily(familyOf(rewritten, *other), family);
}

// Whether the predicate table has a name that looks like a generated one.
// Without one, no name is in a new generated name's way: the table's names
// never have a generated name's form, and generated names made of other
// pieces differ (an update name ends in "_P<level>", the others begin with
// their prefix and end in a number of their own), so every name keeps its
// stem and asking for one already made is answered by its list.
bool hasLookalikes(RewrittenProgram& rewritten) {
  GeneratedNames& names = rewritten.names;
  lookAtNewEntries(rewritten, names);
  return count(names.lookalikes) != 0;
}

// De-clashes the name stem() gives within the family of record and makes
// the predicate; a name already made in the family is always accepted. The
// counter of the suffix the name got is kept with the records. madeAs(name)
// gives the generated predicate that has name, if any, and complementMadeAs
// the same for a name's complement wherever the answer matters (the other
// family's).
template <typename Stem, typename MadeAs, typename ComplementMadeAs>
int32_t makeGenerated(RewrittenProgram& rewritten, GeneratedPredicate record, Stem stemOf, std::string_view errorText,
                      MadeAs madeAs, ComplementMadeAs complementMadeAs) {
  if (!hasLookalikes(rewritten)) return addGenerated(rewritten.model.generated, record);
  int32_t declash = -1;
  const NameFamily family = familyOfKind(record.kind);
  const std::string stem = stemOf();
  std::string name = stem;
  for (unsigned long counter = 0;; ++counter) {
    std::optional<int32_t> made = madeAs(name);
    if (made && sameFamily(familyOf(rewritten, *made), family)) {
      if (predicateArity(rewritten.model.generated, *made) != record.arity) {
        failRewriting(rewritten, internalError(errorText));
      }
      return *made;
    }
    if (!made && !takenOutside(rewritten, family, name, complementMadeAs)) {
      declash = counter == 0 ? -1 : static_cast<int32_t>(counter - 1);
      break;
    }
    name = withSuffix(stem, "_" + std::to_string(counter));
  }
  return addGenerated(rewritten.model.generated, record, declash);
}

template <typename Stem>
int32_t makeGenerated(RewrittenProgram& rewritten, GeneratedPredicate record, Stem stemOf, std::string_view errorText) {
  auto madeAs = [&rewritten](std::string_view name) { return findGenerated(rewritten, name); };
  return makeGenerated(rewritten, record, stemOf, errorText, madeAs, madeAs);
}

GeneratedPredicate recordOf(GeneratedKind kind, int32_t arity, unsigned level = 0, unsigned rule = 0) {
  GeneratedPredicate record;
  record.kind = kind;
  record.arity = arity;
  record.level = level;
  record.rule = rule;
  return record;
}

// The user's predicate (or, with complement, that of its complement) that
// an update predicate of name belongs to, entered when there is none.
std::pair<int32_t, bool> basePredicate(RewrittenProgram& rewritten, std::string_view name, int32_t arity) {
  if (std::optional<int32_t> user = find(rewritten.model.predicates, name)) return {*user, false};
  if (std::optional<int32_t> user = find(rewritten.model.predicates, complementName(name))) return {*user, true};
  return {insert(rewritten.model.predicates, name, arity, PredicateKind::Undetermined).index, false};
}

}  // namespace

void failRewriting(RewrittenProgram& rewritten, Failure failure) {
  if (!failure.message.empty()) writeErrLine(failure.message);
  failure.message.clear();
  if (!rewritten.names.failure) rewritten.names.failure = std::move(failure);
}

int32_t updatePredicateOf(RewrittenProgram& rewritten, int32_t predicate, bool complement, unsigned level,
                          int32_t arity) {
  GeneratedNames& names = rewritten.names;
  int32_t known = updateAt(rewritten, predicate, complement, level);
  if (known >= 0) {
    if (arityOf(rewritten.model.predicates, predicate) != arity) {
      failRewriting(rewritten, internalError("Error storing update predicate."));
    }
    return known;
  }
  GeneratedPredicate record = recordOf(GeneratedKind::Update, arity, level);
  record.complement = complement;
  record.base = predicate;
  // A name of this update predicate's form can belong, besides to itself,
  // only to the update predicate of the same name by the other polarity
  // (-p's own for p's complement, and the reverse) or to a minimality
  // name; its complement only to the opposite pair, which is of the same
  // family and never in the way, or to a minimality name.
  lookAtNewEntries(rewritten, names);
  const int32_t partner = names.complements.of[static_cast<std::size_t>(predicate)];
  const int32_t alias = partner >= 0 ? updateAt(rewritten, partner, !complement, level) : -1;
  auto madeAs = [&rewritten, alias](std::string_view candidate) {
    if (auto made = ifNamed(rewritten, alias, candidate)) return made;
    return findOther(rewritten, candidate);
  };
  int32_t made = alias;
  if (alias >= 0 && !hasLookalikes(rewritten)) {
    // Both kept their stems, so they are named alike.
    if (predicateArity(rewritten.model.generated, alias) != arity) {
      failRewriting(rewritten, internalError("Error storing update predicate."));
    }
  } else {
    auto stem = [&] {
      std::string_view name = nameOf(rewritten.model.predicates, predicate);
      return levelName(complement ? complementName(name) : name, level);
    };
    auto otherAs = [&rewritten](std::string_view candidate) { return findOther(rewritten, candidate); };
    made = makeGenerated(rewritten, record, stem, "Error storing update predicate.", madeAs, otherAs);
  }
  storeUpdate(rewritten, predicate, complement, level, made);
  return made;
}

bool mayDeclash(RewrittenProgram& rewritten) { return hasLookalikes(rewritten); }

void prefetchRewriting(const RewrittenProgram& rewritten, const Rule& rule, unsigned level) {
  const GeneratedPredicates& generated = rewritten.model.generated;
  const NameTexts& texts = rewritten.model.generated.texts;
  auto prefetchText = [&texts](int32_t predicate) {
    if (!isGeneratedIndex(predicate) && static_cast<std::size_t>(predicate) < texts.predicates.size()) {
      __builtin_prefetch(&texts.predicates[static_cast<std::size_t>(predicate)]);
    }
  };
  if (rule.head && !rule.head->empty()) {
    const int32_t head = rule.head->front().predicate;
    prefetchText(head);
    if (head < count(rewritten.model.predicates)) {
      __builtin_prefetch(&rewritten.model.predicates.facts[static_cast<std::size_t>(head)]);
    }
    // The head's update predicate here and its complement's one level up.
    const int32_t update = laidOutUpdate(generated, head, false, level);
    const auto at = static_cast<std::size_t>(update - firstUpdateIndex);
    if (update >= 0 && at + generated.levels + 1 < generated.updateSlots.size()) {
      __builtin_prefetch(&generated.updateSlots[at]);
      __builtin_prefetch(&generated.updateSlots[at + generated.levels + 1]);
    }
  }
  if (rule.body) {
    for (const Literal& literal : rule.body->literals) prefetchText(literal.atom.predicate);
  }
}

void prefetchPropagation(const RewrittenProgram& rewritten, int32_t entry, unsigned stage) {
  const PredicateTable& predicates = rewritten.model.predicates;
  const GeneratedNames& names = rewritten.names;
  const GeneratedPredicates& generated = rewritten.model.generated;
  const auto& complements = names.complements.of;
  // Where the user's predicate's update predicates of both polarities are
  // marked made.
  auto prefetchUpdates = [&](int32_t user) {
    const auto key = static_cast<std::size_t>(user) * 2;
    if (key < names.updateMade.size()) __builtin_prefetch(&names.updateMade[key]);
    const int32_t update = laidOutUpdate(generated, user, false, 0);
    const auto at = static_cast<std::size_t>(update - firstUpdateIndex);
    if (update >= 0 && at + 2 * generated.levels <= generated.updateSlots.size()) {
      __builtin_prefetch(&generated.updateSlots[at]);
      __builtin_prefetch(&generated.updateSlots[at + 2 * generated.levels - 1]);
    }
  };
  const auto at = static_cast<std::size_t>(entry);
  const bool paired = at < complements.size();
  if (stage == 0) {
    __builtin_prefetch(&predicates.names[at]);
    __builtin_prefetch(&predicates.facts[at]);
    if (paired) __builtin_prefetch(&complements[at]);
    prefetchUpdates(entry);
  } else if (stage == 1) {
    __builtin_prefetch(predicates.names[at].data());
    if (paired && complements[at] >= 0) prefetchUpdates(complements[at]);
  } else {
    // The user's name and its complement are entered at the newest level.
    const std::string_view name = predicates.names[at];
    __builtin_prefetch(name.data());
    prefetchSlot(predicates, keyOf(name));
    std::string complement;
    complementName(name, complement);
    prefetchSlot(predicates, keyOf(complement));
  }
}

namespace {
// A predicate made of a level and a rule number, kept in list by both.
int32_t levelRulePredicate(RewrittenProgram& rewritten, std::vector<std::vector<int32_t>>& list, GeneratedKind kind,
                           std::string_view prefix, unsigned level, unsigned rule, int32_t arity,
                           std::string_view errorText) {
  int32_t known = entryAt(list, level, rule);
  if (known >= 0) return known;
  int32_t made = makeGenerated(
      rewritten, recordOf(kind, arity, level, rule), [&] { return levelRuleName(prefix, level, rule); }, errorText);
  store(list, level, rule, made);
  return made;
}
}  // namespace

int32_t rejectionPredicateOf(RewrittenProgram& rewritten, unsigned level, unsigned rule, int32_t arity) {
  GeneratedNames& names = rewritten.names;
  int32_t known = rejectionAt(rewritten, level, rule);
  if (known >= 0) return known;
  ++names.rejectionCount;
  int32_t made = makeGenerated(
      rewritten, recordOf(GeneratedKind::Rejection, arity, level, rule),
      [&] { return levelRuleName("rej", level, rule); }, "Error storing rejection predicate.");
  if (made != laidOutRejection(rewritten.model.generated, level, rule)) names.otherRejections[{level, rule}] = made;
  return made;
}

void layOutGeneratedNames(RewrittenProgram& rewritten) {
  std::vector<std::size_t> ruleCounts;
  for (const UpdateProgram& program : rewritten.model.updateSequence.programs) {
    ruleCounts.push_back(ruleCount(program.rules));
  }
  layOutGenerated(rewritten.model.generated, ruleCounts);
}

int32_t factsPredicateOf(RewrittenProgram& rewritten, unsigned level, unsigned rule, int32_t arity) {
  return levelRulePredicate(rewritten, rewritten.names.facts, GeneratedKind::Facts, "fact", level, rule, arity,
                            "Error storing fact predicate.");
}

int32_t minimalityRejectionOf(RewrittenProgram& rewritten, int32_t rejection, int32_t arity) {
  std::optional<GeneratedPredicate> facts = rejectionRecord(rewritten, rejection);
  if (!facts) return rejection;
  GeneratedNames& names = rewritten.names;
  const unsigned level = facts->level, rule = facts->rule;
  int32_t known = minimalityAt(rewritten, level, rule);
  if (known >= 0) return known;
  GeneratedPredicate record = recordOf(GeneratedKind::MinimalityRejection, arity);
  record.base = rejection;
  auto stem = [&] { return levelRuleName("mrej", level, rule, declashOf(rewritten.model.generated, rejection)); };
  int32_t made = makeGenerated(rewritten, record, stem, "Error storing minimality predicate.");
  if (made != laidOutMinimality(rejection)) names.otherMinimalityRejections[{level, rule}] = made;
  return made;
}

int32_t truthPredicate(RewrittenProgram& rewritten) {
  GeneratedNames& names = rewritten.names;
  if (names.truth < 0) {
    names.truth = makeGenerated(rewritten, recordOf(GeneratedKind::Truth, 0), [] { return std::string("is_true"); },
                                "Error storing truth atom.");
  }
  return names.truth;
}

int32_t okPredicateOf(RewrittenProgram& rewritten) {
  GeneratedNames& names = rewritten.names;
  if (names.ok < 0) {
    names.ok = makeGenerated(
        rewritten, recordOf(GeneratedKind::Ok, 0), [] { return std::string("ok"); }, "Error storing ok atom.");
  }
  return names.ok;
}

int32_t okLevelPredicate(RewrittenProgram& rewritten, unsigned level) {
  GeneratedNames& names = rewritten.names;
  int32_t known = entryAt(names.okLevels, level);
  if (known >= 0) return known;
  int32_t made =
      makeGenerated(rewritten, recordOf(GeneratedKind::OkLevel, 0, level), [level] { return levelName("ok", level); },
                    "Error storing ok predicate.");
  store(names.okLevels, level, made);
  return made;
}

int32_t equalityPredicateOf(RewrittenProgram& rewritten, unsigned a, unsigned b) {
  GeneratedNames& names = rewritten.names;
  auto known = names.equalities.find({a, b});
  if (known != names.equalities.end()) return known->second;
  int32_t made = makeGenerated(
      rewritten, recordOf(GeneratedKind::Equality, 0, a, b), [a, b] { return levelRuleName("eq", a, b); },
      "Error storing equality predicate.");
  names.equalities.emplace(std::pair{a, b}, made);
  return made;
}

std::string updatePredicate(RewrittenProgram& rewritten, std::string_view name, unsigned level, int32_t arity) {
  auto [base, complement] = basePredicate(rewritten, name, arity);
  return predicateName(rewritten.model.generated, updatePredicateOf(rewritten, base, complement, level, arity));
}

std::string complementUpdatePredicate(RewrittenProgram& rewritten, std::string_view name, unsigned level,
                                      int32_t arity) {
  return updatePredicate(rewritten, complementName(name), level, arity);
}

std::string rejectionPredicate(RewrittenProgram& rewritten, unsigned level, unsigned rule, int32_t arity) {
  return predicateName(rewritten.model.generated, rejectionPredicateOf(rewritten, level, rule, arity));
}

std::string minimalityRejectionPredicate(RewrittenProgram& rewritten, std::string_view rejection, int32_t arity) {
  std::optional<int32_t> made = findGenerated(rewritten, rejection);
  if (!made || !rejectionRecord(rewritten, *made)) return std::string(rejection);
  return predicateName(rewritten.model.generated, minimalityRejectionOf(rewritten, *made, arity));
}

std::string truthAtom(RewrittenProgram& rewritten) {
  return predicateName(rewritten.model.generated, truthPredicate(rewritten));
}
std::string okAtom(RewrittenProgram& rewritten) {
  return predicateName(rewritten.model.generated, okPredicateOf(rewritten));
}
std::string okPredicate(RewrittenProgram& rewritten, unsigned level) {
  return predicateName(rewritten.model.generated, okLevelPredicate(rewritten, level));
}
std::string equalityPredicate(RewrittenProgram& rewritten, unsigned a, unsigned b) {
  return predicateName(rewritten.model.generated, equalityPredicateOf(rewritten, a, b));
}

int32_t enterNamedPredicate(RewrittenProgram& rewritten, std::string_view name, int32_t arity) {
  std::optional<int32_t> made = findGenerated(rewritten, name);
  if (!made) return enterPredicate(rewritten.model, name, arity, PredicateKind::IDB);
  const int32_t first = predicateArity(rewritten.model.generated, *made);
  if (first == arity) return *made;
  writeErrLine(arityConflictLine(name, first, arity));
  return noPredicate;
}

int32_t enterGeneratedPredicate(RewrittenProgram& rewritten, std::string_view name, int32_t arity) {
  int32_t index = enterNamedPredicate(rewritten, name, arity);
  if (index != noPredicate) return index;
  failRewriting(rewritten, Failure{1, "", Ending::AtOnce});
  return 0;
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
