// Heads are matched pairwise by complementary predicates: the smaller side
// of each pair is indexed, the other side looks itself up. Unifiability of
// two argument lists depends on their patterns (which positions hold
// constants, which positions share a variable) and then only on the
// constants where the two lists meet, so each pair of patterns gets one
// hash index from those constants to the heads behind them.
#include "rewrite/rejectability.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "model/generated_names.h"
#include "model/predicate_complements.h"

namespace {
struct Head {
  unsigned level = 0;
  uint32_t rule = 0;
  uint32_t start = 0;  // of its arguments within the terms of its list
  uint32_t size = 0;
};

// The heads of one predicate in level and rule order, and their arguments
// one after another.
struct HeadList {
  std::vector<Head> heads;
  std::vector<Term> terms;
};

std::span<const Term> argumentsOf(const HeadList& list, const Head& head) {
  return std::span<const Term>(list.terms).subspan(head.start, head.size);
}

// Per position: -1 for a constant or an integer, else the number of the
// variable in order of first appearance within the list.
std::vector<int32_t> patternOf(std::span<const Term> arguments) {
  std::vector<int32_t> pattern;
  std::vector<int32_t> seen;
  for (const Term& term : arguments) {
    if (term.kind != TermKind::Variable) {
      pattern.push_back(-1);
      continue;
    }
    auto known = std::find(seen.begin(), seen.end(), term.value);
    pattern.push_back(static_cast<int32_t>(known - seen.begin()));
    if (known == seen.end()) seen.push_back(term.value);
  }
  return pattern;
}

void appendBytes(std::string& text, const void* data, std::size_t size) {
  text.append(static_cast<const char*>(data), size);
}

std::string patternKey(const std::vector<int32_t>& pattern) {
  std::string key;
  appendBytes(key, pattern.data(), pattern.size() * sizeof(int32_t));
  return key;
}

// The solver reads 007 and 7 as one integer: numbers compare by value.
Term canonical(const ConstantTable& constants, const Term& term) {
  if (term.kind != TermKind::Constant) return term;
  const std::string_view name = nameOf(constants, term.value);
  if (name.empty() || name[0] < '0' || name[0] > '9') return term;
  return Term{TermKind::Integer, static_cast<int32_t>(std::strtol(std::string(name).c_str(), nullptr, 10))};
}

void appendTerm(const ConstantTable& constants, std::string& key, const Term& term) {
  Term value = canonical(constants, term);
  appendBytes(key, &value.kind, sizeof value.kind);
  appendBytes(key, &value.value, sizeof value.value);
}

struct Entry {
  unsigned minLevel = UINT_MAX;
  unsigned maxLevel = 0;
  // Levels of the looking-up heads that met this entry.
  unsigned metMin = UINT_MAX;
  unsigned metMax = 0;
  std::vector<uint32_t> heads;
};

// How a looking-up pattern meets an indexed one: constants that must agree
// within either list, and the positions whose constants form the key.
struct Plan {
  std::vector<std::pair<std::size_t, std::size_t>> queryEqual;
  std::vector<std::pair<std::size_t, std::size_t>> indexedEqual;
  std::vector<std::pair<std::size_t, std::size_t>> keyPositions;  // (query, indexed)
  std::unordered_map<std::string, Entry> entries;
};

std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t node) {
  while (parent[node] != node) node = parent[node] = parent[parent[node]];
  return node;
}

bool constantsAgree(const ConstantTable& constants, std::span<const Term> arguments,
                    const std::vector<std::pair<std::size_t, std::size_t>>& equal) {
  for (auto [a, b] : equal) {
    if (!(canonical(constants, arguments[a]) == canonical(constants, arguments[b]))) return false;
  }
  return true;
}

Plan makePlan(const std::vector<int32_t>& query, const std::vector<int32_t>& indexed) {
  const std::size_t k = query.size();
  // Nodes 0..k-1: the query's positions; k..2k-1: the indexed head's.
  std::vector<std::size_t> parent(2 * k);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  auto unite = [&parent](std::size_t a, std::size_t b) { parent[findRoot(parent, a)] = findRoot(parent, b); };
  auto joinVariables = [&unite](const std::vector<int32_t>& pattern, std::size_t offset) {
    std::vector<std::size_t> first;
    for (std::size_t position = 0; position < pattern.size(); ++position) {
      if (pattern[position] < 0) continue;
      auto number = static_cast<std::size_t>(pattern[position]);
      if (number == first.size()) first.push_back(position);
      unite(offset + position, offset + first[number]);
    }
  };
  for (std::size_t position = 0; position < k; ++position) unite(position, k + position);
  joinVariables(query, 0);
  joinVariables(indexed, k);

  Plan plan;
  constexpr std::size_t none = SIZE_MAX;
  std::vector<std::size_t> firstQueryConstant(2 * k, none), firstIndexedConstant(2 * k, none);
  for (std::size_t position = 0; position < k; ++position) {
    if (query[position] >= 0) continue;
    std::size_t& first = firstQueryConstant[findRoot(parent, position)];
    if (first == none) {
      first = position;
    } else {
      plan.queryEqual.emplace_back(first, position);
    }
  }
  for (std::size_t position = 0; position < k; ++position) {
    if (indexed[position] >= 0) continue;
    std::size_t& first = firstIndexedConstant[findRoot(parent, k + position)];
    if (first == none) {
      first = position;
    } else {
      plan.indexedEqual.emplace_back(first, position);
    }
  }
  for (std::size_t node = 0; node < 2 * k; ++node) {
    if (findRoot(parent, node) != node) continue;
    if (firstQueryConstant[node] != none && firstIndexedConstant[node] != none) {
      plan.keyPositions.emplace_back(firstQueryConstant[node], firstIndexedConstant[node]);
    }
  }
  return plan;
}

void keyOf(const ConstantTable& constants, std::string& key, std::span<const Term> arguments, const Plan& plan,
           bool query) {
  key.clear();
  for (auto [queryPosition, indexedPosition] : plan.keyPositions) {
    appendTerm(constants, key, arguments[query ? queryPosition : indexedPosition]);
  }
}

struct Group {
  std::vector<int32_t> pattern;
  std::vector<uint32_t> heads;
};

class PairMatcher {
 public:
  PairMatcher(const ConstantTable& constants, const HeadList& indexed, std::vector<uint8_t>& indexedFlags)
      : constants_(constants), indexed_(indexed), indexedFlags_(indexedFlags) {
    std::unordered_map<std::string, std::size_t> groupOf;
    for (uint32_t number = 0; number < indexed.heads.size(); ++number) {
      auto pattern = patternOf(argumentsOf(indexed, indexed.heads[number]));
      auto [at, added] = groupOf.emplace(patternKey(pattern), groups_.size());
      if (added) groups_.push_back(Group{std::move(pattern), {}});
      groups_[at->second].heads.push_back(number);
    }
  }

  // The flags of a looking-up head of the other side, at level with these
  // arguments.
  uint8_t meet(unsigned level, std::span<const Term> arguments) {
    std::vector<int32_t> pattern = patternOf(arguments);
    if (pattern != lastPattern_ || plansForLast_.empty()) {
      lastPattern_ = pattern;
      plansForLast_.clear();
      for (const Group& group : groups_) plansForLast_.push_back(&planFor(pattern, group));
    }
    uint8_t flags = 0;
    for (Plan* plan : plansForLast_) {
      if (!constantsAgree(constants_, arguments, plan->queryEqual)) continue;
      keyOf(constants_, key_, arguments, *plan, true);
      auto entry = plan->entries.find(key_);
      if (entry == plan->entries.end()) continue;
      Entry& met = entry->second;
      if (met.maxLevel > level) flags |= canBeRejectedBit;
      if (met.minLevel < level) flags |= canRejectOlderBit;
      if (met.minLevel <= level) flags |= meetsNotNewerBit;
      met.metMin = std::min(met.metMin, level);
      met.metMax = std::max(met.metMax, level);
    }
    return flags;
  }

  // After every head of the other side has looked itself up.
  void settleIndexed() {
    for (auto& [key, plan] : plans_) {
      for (auto& [constants, entry] : plan.entries) {
        for (uint32_t number : entry.heads) {
          unsigned level = indexed_.heads[number].level;
          if (entry.metMax > level) indexedFlags_[number] |= canBeRejectedBit;
          if (entry.metMin < level) indexedFlags_[number] |= canRejectOlderBit;
          if (entry.metMin <= level) indexedFlags_[number] |= meetsNotNewerBit;
        }
      }
    }
  }

 private:
  Plan& planFor(const std::vector<int32_t>& query, const Group& group) {
    std::string key = patternKey(query);
    key += '|';
    key += patternKey(group.pattern);
    auto known = plans_.find(key);
    if (known != plans_.end()) return known->second;
    Plan& plan = plans_.emplace(std::move(key), makePlan(query, group.pattern)).first->second;
    std::string constants;
    for (uint32_t number : group.heads) {
      const Head& head = indexed_.heads[number];
      std::span<const Term> arguments = argumentsOf(indexed_, head);
      if (!constantsAgree(constants_, arguments, plan.indexedEqual)) continue;
      keyOf(constants_, constants, arguments, plan, false);
      Entry& entry = plan.entries[constants];
      entry.minLevel = std::min(entry.minLevel, head.level);
      entry.maxLevel = std::max(entry.maxLevel, head.level);
      entry.heads.push_back(number);
    }
    return plan;
  }

  const ConstantTable& constants_;
  const HeadList& indexed_;
  std::vector<uint8_t>& indexedFlags_;
  std::vector<Group> groups_;
  std::unordered_map<std::string, Plan> plans_;
  std::vector<int32_t> lastPattern_;
  std::vector<Plan*> plansForLast_;
  std::string key_;
};

// Heads of two predicates of different arity never meet; the parser
// refuses a predicate and its complement with different arities, so this
// only guards the matcher.
bool sameArity(const HeadList& a, const HeadList& b) {
  return a.heads.empty() || b.heads.empty() || a.heads.front().size == b.heads.front().size;
}

void matchPair(const ConstantTable& constants, const HeadList& first, std::vector<uint8_t>& firstFlags,
               const HeadList& second, std::vector<uint8_t>& secondFlags) {
  if (!sameArity(first, second)) {
    // Cannot happen after parsing; stay on the safe side.
    constexpr uint8_t all = canBeRejectedBit | canRejectOlderBit | meetsNotNewerBit;
    std::fill(firstFlags.begin(), firstFlags.end(), all);
    std::fill(secondFlags.begin(), secondFlags.end(), all);
    return;
  }
  bool firstSmaller = first.heads.size() <= second.heads.size();
  const HeadList& indexed = firstSmaller ? first : second;
  const HeadList& looking = firstSmaller ? second : first;
  std::vector<uint8_t>& lookingFlags = firstSmaller ? secondFlags : firstFlags;
  PairMatcher matcher(constants, indexed, firstSmaller ? firstFlags : secondFlags);
  for (std::size_t number = 0; number < looking.heads.size(); ++number) {
    const Head& head = looking.heads[number];
    lookingFlags[number] |= matcher.meet(head.level, argumentsOf(looking, head));
  }
  matcher.settleIndexed();
}
}  // namespace

namespace {
// Whether a rejection of one of these heads must read the complement's
// update predicate: a complementary head at the same level or below would
// make the complement's user predicate hold more than the newer levels say.
bool rejectionsNeedLevels(const std::vector<uint8_t>& flags) {
  return std::any_of(flags.begin(), flags.end(), [](uint8_t bits) {
    return (bits & canBeRejectedBit) != 0 && (bits & meetsNotNewerBit) != 0;
  });
}

void record(Rejectability& analysis, const std::vector<Head>& heads, const std::vector<uint8_t>& flags,
            std::size_t predicate, bool throughLevels) {
  analysis.throughLevels[predicate] = throughLevels ? 1 : 0;
  for (std::size_t number = 0; number < heads.size(); ++number) {
    analysis.rules[heads[number].level][heads[number].rule] = flags[number];
    if (!throughLevels || (flags[number] & canRejectOlderBit) == 0) continue;
    unsigned& above = analysis.updateLevelsAbove[predicate];
    above = std::max(above, heads[number].level + 1);
  }
}
}  // namespace

Rejectability analyseRejectability(const Model& model) {
  const UpdateSequence& sequence = model.updateSequence;
  const PredicateTable& predicates = model.predicates;
  Rejectability analysis;
  analysis.rules.resize(sequence.programs.size());
  const auto predicateCount = static_cast<std::size_t>(count(predicates));
  analysis.updateLevelsAbove.assign(predicateCount, 0);
  analysis.throughLevels.assign(predicateCount, 0);

  // Only the heads of a predicate whose complement is in the table can
  // meet another head: the others are not kept.
  PredicateComplements complements;
  extendComplements(complements, predicates);
  std::vector<HeadList> headsOf(predicateCount);
  Rule rule;
  for (unsigned level = 0; level < sequence.programs.size(); ++level) {
    const RuleStore& rules = sequence.programs[level].rules;
    analysis.rules[level].assign(ruleCount(rules), 0);
    RuleReader reader = readRulesFrom(rules);
    for (uint32_t number = 0; readRule(reader, rule); ++number) {
      const Atom& head = rule.head->front();
      if (complements.of[static_cast<std::size_t>(head.predicate)] < 0) continue;
      HeadList& list = headsOf[static_cast<std::size_t>(head.predicate)];
      const auto start = static_cast<uint32_t>(list.terms.size());
      if (head.arguments) list.terms.insert(list.terms.end(), head.arguments->begin(), head.arguments->end());
      list.heads.push_back(Head{level, number, start, static_cast<uint32_t>(list.terms.size() - start)});
    }
  }

  std::vector<uint8_t> firstFlags, secondFlags;
  for (std::size_t predicate = 0; predicate < predicateCount; ++predicate) {
    if (headsOf[predicate].heads.empty()) continue;
    const int32_t complement = complements.of[predicate];
    if (complement < 0) continue;
    auto other = static_cast<std::size_t>(complement);
    // Each pair once, from its lower index.
    if (other < predicate || headsOf[other].heads.empty()) continue;
    firstFlags.assign(headsOf[predicate].heads.size(), 0);
    secondFlags.assign(headsOf[other].heads.size(), 0);
    matchPair(model.constants, headsOf[predicate], firstFlags, headsOf[other], secondFlags);
    record(analysis, headsOf[predicate].heads, firstFlags, predicate, rejectionsNeedLevels(secondFlags));
    record(analysis, headsOf[other].heads, secondFlags, other, rejectionsNeedLevels(firstFlags));
  }
  return analysis;
}

