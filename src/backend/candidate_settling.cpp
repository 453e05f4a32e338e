/*
 * Spares test runs by comparing a candidate's rejection atoms with those of earlier candidates.
 * Atoms become small numbers through rejectionId; settleFromEarlier puts a set in order and looks
 * for the same or a lower set, and recordVerdict stores the outcome for later calls.
 */
#include "backend/candidate_settling.h"

#include <algorithm>

#include "model/generated_names.h"
#include "rewrite/rewritten_program.h"

// The result depends on the order of the ids, so equal sets hash alike only once sorted as
// settleFromEarlier does.
std::size_t RejectionSetHash::operator()(const std::vector<RejectionId>& set) const {
  std::size_t hash = set.size();
  for (RejectionId id : set) hash = hash * 1000003u ^ id;
  return hash;
}

namespace {
// Levels are compared from the newest down; within a level, by id.
bool before(const CandidateSettling& settling, RejectionId a, RejectionId b) {
  unsigned levelA = settling.levels[a], levelB = settling.levels[b];
  return levelA != levelB ? levelA > levelB : a < b;
}

// Whether `lower` lies strictly below `upper`: a proper subset with -min;
// with -strict, equal on every level above the highest level where they
// differ and a proper subset there. Both are sorted newest level first.
bool liesBelow(const CandidateSettling& settling, const std::vector<RejectionId>& lower,
               const std::vector<RejectionId>& upper) {
  // A proper subset must be smaller. With strict the sizes prove nothing, since the lower set may
  // hold more atoms on older levels.
  if (lower.size() >= upper.size() && !settling.strict) return false;
  if (!settling.strict) return std::includes(upper.begin(), upper.end(), lower.begin(), lower.end(),
                                            [&](RejectionId a, RejectionId b) { return before(settling, a, b); });
  auto low = lower.begin(), up = upper.begin();
  while (low != lower.end() || up != upper.end()) {
    // Takes the newest level left on either side; a side without atoms there contributes an empty
    // range. If lower has a on level 3 and c, d on level 1, and upper has a, b on level 3, then
    // level 3 decides: {a} is a proper subset of {a, b}, so lower lies below despite its three
    // atoms against two.
    unsigned level = std::max(low != lower.end() ? settling.levels[*low] : 0u,
                              up != upper.end() ? settling.levels[*up] : 0u);
    auto lowEnd = std::find_if(low, lower.end(), [&](RejectionId id) { return settling.levels[id] != level; });
    auto upEnd = std::find_if(up, upper.end(), [&](RejectionId id) { return settling.levels[id] != level; });
    if (!std::equal(low, lowEnd, up, upEnd)) {
      // The first level that differs decides alone. Ids ascend within a level, so std::includes
      // needs no comparator here.
      return lowEnd - low < upEnd - up && std::includes(up, upEnd, low, lowEnd);
    }
    low = lowEnd;
    up = upEnd;
  }
  return false;
}
}  // namespace

RejectionId rejectionId(CandidateSettling& settling, const RewrittenProgram& rewritten, const std::string& atom,
                        std::string_view name) {
  auto known = settling.ids.find(atom);
  if (known != settling.ids.end()) return known->second;
  std::optional<RejectionFacts> facts = madeRejection(rewritten.names, rewritten.model, name);
  // The id is the atom's index in levels, so ids and levels must grow together; the first atom
  // gets 0.
  auto id = static_cast<RejectionId>(settling.levels.size());
  settling.levels.push_back(facts ? facts->level : 0);
  settling.ids.emplace(atom, id);
  return id;
}

Settlement settleFromEarlier(CandidateSettling& settling, std::vector<RejectionId>& set) {
  std::sort(set.begin(), set.end(), [&](RejectionId a, RejectionId b) { return before(settling, a, b); });
  set.erase(std::unique(set.begin(), set.end()), set.end());
  auto known = settling.known.find(set);
  if (known != settling.known.end()) return {SettledBy::SameSet, known->second.minimal, known->second.candidate};
  // Anything above an earlier candidate's set cannot be minimal, whatever that candidate's own
  // verdict was.
  for (const SeenSet& seen : settling.lowest) {
    if (liesBelow(settling, seen.set, set)) return {SettledBy::SmallerSet, false, seen.candidate};
  }
  return {};
}

void recordVerdict(CandidateSettling& settling, const std::vector<RejectionId>& set, unsigned long candidate,
                   bool minimal) {
  // For a set already known, the first candidate's verdict stays and lowest needs no change.
  if (!settling.known.emplace(set, KnownVerdict{minimal, candidate}).second) return;
  // A set above a kept one adds nothing, since whatever lies above it lies above the kept one too.
  for (const SeenSet& seen : settling.lowest) {
    if (liesBelow(settling, seen.set, set)) return;
  }
  // Keeps lowest free of sets that lie below one another: when {1} arrives, a stored {1, 2} on the
  // same level is dropped.
  std::erase_if(settling.lowest, [&](const SeenSet& seen) { return liesBelow(settling, set, seen.set); });
  settling.lowest.push_back(SeenSet{set, candidate});
}
