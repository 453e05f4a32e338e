// Making a generated predicate's name: formed from what it is made of and
// de-clashed once, when it is made.
#include "model/generated_names.h"

#include <algorithm>

#include "base/failure.h"
#include "base/output.h"
#include "model/generated_names_detail.h"
#include "model/model.h"

using namespace generated_names_detail;

namespace {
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
void storeUpdate(GeneratedNames& names, Model& model, int32_t user, bool complement, unsigned level,
                 int32_t predicate) {
  const GeneratedPredicates& generated = model.generated;
  const std::size_t key = updateKey(user, complement);
  if (key >= names.updateMade.size()) {
    names.updateMade.resize(std::max({key + 1, names.updateMade.size() + names.updateMade.size() / 2,
                                      static_cast<std::size_t>(count(model.predicates)) * 2}),
                            0);
  }
  names.updateMade[key] = 1;
  const int32_t laidOut = laidOutUpdate(generated, user, complement, level);
  if (predicate == laidOut) return;
  const int32_t partner = names.complements.of[static_cast<std::size_t>(user)];
  if (laidOut >= 0 && partner >= 0 && predicate == laidOutUpdate(generated, partner, !complement, level)) {
    const auto at = static_cast<std::size_t>(laidOut - firstUpdateIndex);
    if (at >= names.aliasedUpdates.size()) {
      names.aliasedUpdates.resize(std::max(at + 1, generated.updateSlotsStart + generated.updateSlots.size()));
    }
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
  if (unsigned_.starts_with(truthStem) || unsigned_.starts_with(okStem)) return true;
  for (std::size_t at = name.find(levelMark); at != std::string_view::npos; at = name.find(levelMark, at + 1)) {
    const std::size_t digit = at + levelMark.size();
    if (digit < name.size() && name[digit] >= '0' && name[digit] <= '9') return true;
  }
  return false;
}

// Looks at the entries the predicate table got since the last time: its
// lookalikes and the pairs of complementary names. Each entry is looked at
// once, so an update predicate costs no look-up of its complement's name.
void lookAtNewEntries(GeneratedNames& names, Model& model) {
  // Asked for every name made, when there is seldom anything new.
  const int32_t entries = count(model.predicates);
  if (names.entriesLookedAt == entries && names.complements.of.size() == static_cast<std::size_t>(entries)) return;
  for (; names.entriesLookedAt < entries; ++names.entriesLookedAt) {
    const std::string_view entry = nameOf(model.predicates, names.entriesLookedAt);
    if (looksGenerated(entry)) intern(names.lookalikes, entry);
  }
  extendComplements(names.complements, model.predicates);
}

// Whether name is in the predicate table, asked of its lookalikes only.
bool inPredicateTable(GeneratedNames& names, Model& model, std::string_view name) {
  lookAtNewEntries(names, model);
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
bool takenOutside(GeneratedNames& names, Model& model, NameFamily family, const std::string& name, MadeAs madeAs) {
  if (inPredicateTable(names, model, name)) return true;
  std::string complement = complementName(name);
  if (inPredicateTable(names, model, complement)) return true;
  std::optional<int32_t> other = madeAs(complement);
  return other && !sameFamily(familyOf(model, *other), family);
}

// Whether the predicate table has a name that looks like a generated one.
// Without one, no name is in a new generated name's way: the table's names
// never have a generated name's form, and generated names made of other
// pieces differ (an update name ends in "_P<level>", the others begin with
// their prefix and end in a number of their own), so every name keeps its
// stem and asking for one already made is answered by its list.
bool hasLookalikes(GeneratedNames& names, Model& model) {
  lookAtNewEntries(names, model);
  return count(names.lookalikes) != 0;
}

// De-clashes the name of record within its family and makes the predicate;
// a name already made in the family is always accepted. The counter of the
// suffix the name got is kept with the records. madeAs(name) gives the
// generated predicate that has name, if any, and complementMadeAs the same
// for a name's complement wherever the answer matters (the other family's).
template <typename MadeAs, typename ComplementMadeAs>
int32_t makeGenerated(GeneratedNames& names, Model& model, GeneratedPredicate record, std::string_view errorText,
                      MadeAs madeAs, ComplementMadeAs complementMadeAs) {
  if (!hasLookalikes(names, model)) return addGenerated(model.generated, record);
  int32_t declash = -1;
  const NameFamily family = familyOfKind(record.kind);
  std::string name = recordName(model.generated, record, -1);
  for (int32_t counter = 0;; ++counter) {
    std::optional<int32_t> made = madeAs(name);
    if (made && sameFamily(familyOf(model, *made), family)) {
      if (predicateArity(model.generated, *made) != record.arity) failNaming(names, internalError(errorText));
      return *made;
    }
    if (!made && !takenOutside(names, model, family, name, complementMadeAs)) {
      declash = counter == 0 ? -1 : counter - 1;
      break;
    }
    name = recordName(model.generated, record, counter);
  }
  return addGenerated(model.generated, record, declash);
}

int32_t makeGenerated(GeneratedNames& names, Model& model, GeneratedPredicate record, std::string_view errorText) {
  auto madeAs = [&names, &model](std::string_view name) { return findGenerated(names, model, name); };
  return makeGenerated(names, model, record, errorText, madeAs, madeAs);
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
std::pair<int32_t, bool> basePredicate(Model& model, std::string_view name, int32_t arity) {
  if (std::optional<int32_t> user = find(model.predicates, name)) return {*user, false};
  if (std::optional<int32_t> user = find(model.predicates, complementName(name))) return {*user, true};
  return {insert(model.predicates, name, arity, PredicateKind::Undetermined).index, false};
}

}  // namespace

void failNaming(GeneratedNames& names, Failure failure) {
  if (!failure.message.empty()) writeErrLine(failure.message);
  failure.message.clear();
  if (!names.failure) names.failure = std::move(failure);
}

int32_t updatePredicateOf(GeneratedNames& names, Model& model, int32_t predicate, bool complement, unsigned level,
                          int32_t arity) {
  int32_t known = updateAt(names, model, predicate, complement, level);
  if (known >= 0) {
    if (arityOf(model.predicates, predicate) != arity) {
      failNaming(names, internalError("Error storing update predicate."));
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
  lookAtNewEntries(names, model);
  const int32_t partner = names.complements.of[static_cast<std::size_t>(predicate)];
  const int32_t alias = partner >= 0 ? updateAt(names, model, partner, !complement, level) : -1;
  auto madeAs = [&names, &model, alias](std::string_view candidate) {
    if (auto made = ifNamed(model, alias, candidate)) return made;
    return findOther(names, model, candidate);
  };
  int32_t made = alias;
  if (alias >= 0 && !hasLookalikes(names, model)) {
    // Both kept their stems, so they are named alike.
    if (predicateArity(model.generated, alias) != arity) {
      failNaming(names, internalError("Error storing update predicate."));
    }
  } else {
    auto otherAs = [&names, &model](std::string_view candidate) { return findOther(names, model, candidate); };
    made = makeGenerated(names, model, record, "Error storing update predicate.", madeAs, otherAs);
  }
  storeUpdate(names, model, predicate, complement, level, made);
  return made;
}

bool mayDeclash(GeneratedNames& names, Model& model) { return hasLookalikes(names, model); }

void prefetchRewriting(const Model& model, const Rule& rule, unsigned level) {
  const GeneratedPredicates& generated = model.generated;
  const NameTexts& texts = model.generated.texts;
  auto prefetchText = [&texts](int32_t predicate) {
    if (!isGeneratedIndex(predicate) && static_cast<std::size_t>(predicate) < texts.predicates.size()) {
      __builtin_prefetch(&texts.predicates[static_cast<std::size_t>(predicate)]);
    }
  };
  if (rule.head && !rule.head->empty()) {
    const int32_t head = rule.head->front().predicate;
    prefetchText(head);
    if (head < count(model.predicates)) {
      __builtin_prefetch(&model.predicates.facts[static_cast<std::size_t>(head)]);
    }
    // The head's update predicate here and its complement's one level up.
    const int32_t update = laidOutUpdate(generated, head, false, level);
    const auto at = static_cast<std::size_t>(update - firstUpdateIndex) - generated.updateSlotsStart;
    if (update >= 0 && update - firstUpdateIndex >= static_cast<int32_t>(generated.updateSlotsStart) &&
        at + generated.levels + 1 < generated.updateSlots.size()) {
      __builtin_prefetch(&generated.updateSlots[at]);
      __builtin_prefetch(&generated.updateSlots[at + generated.levels + 1]);
    }
  }
  if (rule.body) {
    for (const Literal& literal : rule.body->literals) prefetchText(literal.atom.predicate);
  }
}

void prefetchPropagation(const GeneratedNames& names, const Model& model, int32_t entry, unsigned stage) {
  const PredicateTable& predicates = model.predicates;
  const GeneratedPredicates& generated = model.generated;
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
int32_t levelRulePredicate(GeneratedNames& names, Model& model, std::vector<std::vector<int32_t>>& list,
                           GeneratedKind kind, unsigned level, unsigned rule, int32_t arity,
                           std::string_view errorText) {
  int32_t known = entryAt(list, level, rule);
  if (known >= 0) return known;
  int32_t made = makeGenerated(names, model, recordOf(kind, arity, level, rule), errorText);
  store(list, level, rule, made);
  return made;
}
}  // namespace

int32_t rejectionPredicateOf(GeneratedNames& names, Model& model, unsigned level, unsigned rule, int32_t arity) {
  int32_t known = rejectionAt(names, model, level, rule);
  if (known >= 0) return known;
  ++names.rejectionCount;
  int32_t made = makeGenerated(names, model, recordOf(GeneratedKind::Rejection, arity, level, rule),
                               "Error storing rejection predicate.");
  if (made != laidOutRejection(model.generated, level, rule)) names.otherRejections[{level, rule}] = made;
  return made;
}

void layOutGeneratedNames(Model& model) {
  std::vector<std::size_t> ruleCounts;
  for (const UpdateProgram& program : model.updateSequence.programs) {
    ruleCounts.push_back(ruleCount(program.rules));
  }
  layOutGenerated(model.generated, ruleCounts);
}

int32_t factsPredicateOf(GeneratedNames& names, Model& model, unsigned level, unsigned rule, int32_t arity) {
  return levelRulePredicate(names, model, names.facts, GeneratedKind::Facts, level, rule, arity,
                            "Error storing fact predicate.");
}

int32_t minimalityRejectionOf(GeneratedNames& names, Model& model, int32_t rejection, int32_t arity) {
  std::optional<GeneratedPredicate> facts = rejectionRecord(model, rejection);
  if (!facts) return rejection;
  const unsigned level = facts->level, rule = facts->rule;
  int32_t known = minimalityAt(names, model, level, rule);
  if (known >= 0) return known;
  GeneratedPredicate record = recordOf(GeneratedKind::MinimalityRejection, arity);
  record.base = rejection;
  int32_t made = makeGenerated(names, model, record, "Error storing minimality predicate.");
  if (made != laidOutMinimality(rejection)) names.otherMinimalityRejections[{level, rule}] = made;
  return made;
}

int32_t truthPredicate(GeneratedNames& names, Model& model) {
  if (names.truth < 0) {
    names.truth = makeGenerated(names, model, recordOf(GeneratedKind::Truth, 0), "Error storing truth atom.");
  }
  return names.truth;
}

int32_t okPredicateOf(GeneratedNames& names, Model& model) {
  if (names.ok < 0) {
    names.ok = makeGenerated(names, model, recordOf(GeneratedKind::Ok, 0), "Error storing ok atom.");
  }
  return names.ok;
}

int32_t okLevelPredicate(GeneratedNames& names, Model& model, unsigned level) {
  int32_t known = entryAt(names.okLevels, level);
  if (known >= 0) return known;
  int32_t made = makeGenerated(names, model, recordOf(GeneratedKind::OkLevel, 0, level), "Error storing ok predicate.");
  store(names.okLevels, level, made);
  return made;
}

int32_t equalityPredicateOf(GeneratedNames& names, Model& model, unsigned a, unsigned b) {
  auto known = names.equalities.find({a, b});
  if (known != names.equalities.end()) return known->second;
  int32_t made =
      makeGenerated(names, model, recordOf(GeneratedKind::Equality, 0, a, b), "Error storing equality predicate.");
  names.equalities.emplace(std::pair{a, b}, made);
  return made;
}

std::string updatePredicate(GeneratedNames& names, Model& model, std::string_view name, unsigned level, int32_t arity) {
  auto [base, complement] = basePredicate(model, name, arity);
  return predicateName(model.generated, updatePredicateOf(names, model, base, complement, level, arity));
}

std::string complementUpdatePredicate(GeneratedNames& names, Model& model, std::string_view name, unsigned level,
                                      int32_t arity) {
  return updatePredicate(names, model, complementName(name), level, arity);
}

std::string rejectionPredicate(GeneratedNames& names, Model& model, unsigned level, unsigned rule, int32_t arity) {
  return predicateName(model.generated, rejectionPredicateOf(names, model, level, rule, arity));
}

std::string minimalityRejectionPredicate(GeneratedNames& names, Model& model, std::string_view rejection,
                                         int32_t arity) {
  std::optional<int32_t> made = findGenerated(names, model, rejection);
  if (!made || !rejectionRecord(model, *made)) return std::string(rejection);
  return predicateName(model.generated, minimalityRejectionOf(names, model, *made, arity));
}

std::string truthAtom(GeneratedNames& names, Model& model) {
  return predicateName(model.generated, truthPredicate(names, model));
}
std::string okAtom(GeneratedNames& names, Model& model) {
  return predicateName(model.generated, okPredicateOf(names, model));
}
std::string okPredicate(GeneratedNames& names, Model& model, unsigned level) {
  return predicateName(model.generated, okLevelPredicate(names, model, level));
}
std::string equalityPredicate(GeneratedNames& names, Model& model, unsigned a, unsigned b) {
  return predicateName(model.generated, equalityPredicateOf(names, model, a, b));
}

int32_t enterNamedPredicate(GeneratedNames& names, Model& model, std::string_view name, int32_t arity) {
  std::optional<int32_t> made = findGenerated(names, model, name);
  if (!made) return enterPredicate(model, name, arity, PredicateKind::IDB);
  const int32_t first = predicateArity(model.generated, *made);
  if (first == arity) return *made;
  writeErrLine(arityConflictLine(name, first, arity));
  return noPredicate;
}

int32_t enterGeneratedPredicate(GeneratedNames& names, Model& model, std::string_view name, int32_t arity) {
  int32_t index = enterNamedPredicate(names, model, name, arity);
  if (index != noPredicate) return index;
  failNaming(names, Failure{1, "", Ending::AtOnce});
  return 0;
}
