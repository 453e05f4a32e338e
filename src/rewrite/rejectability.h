#pragma once
// Which rules of an update sequence a newer rule could ever reject, decided
// from the heads alone: rule r of level i with head p(t) can be rejected only
// when some rule of a level above i has the head -p(s) with s unifiable with
// t (the two rules' variables kept apart), and r can reject an older rule
// only when the same holds for some level below i.
#include <cstdint>
#include <vector>

#include "model/model.h"

struct Rejectability {
  // Per level, per rule number: the bits below.
  std::vector<std::vector<uint8_t>> rules;
  // Per predicate index of a head: the highest level at which a rule that
  // needs the update predicate (one that can be rejected or can reject)
  // has that head, plus one; 0 when there is none.
  std::vector<unsigned> updateLevelsAbove;
};

inline constexpr uint8_t canBeRejectedBit = 1;
inline constexpr uint8_t canRejectOlderBit = 2;

// Linear in the number of rules for ground heads; heads with variables cost
// one look-up per pattern of argument positions, not per head.
Rejectability analyseRejectability(const UpdateSequence& sequence);

// How many rules the lean rewriting makes of the sequence: one per rule, a
// rejection rule for each that can be rejected, and the propagation rules.
std::size_t leanRuleCount(const Rejectability& analysis);

inline bool canBeRejected(const Rejectability& analysis, unsigned level, std::size_t rule) {
  return (analysis.rules[level][rule] & canBeRejectedBit) != 0;
}
// A rule that can neither be rejected nor reject anything derives its head
// for the user's predicate directly: no level above it can take it back and
// no level below looks at it.
inline bool derivesDirectly(const Rejectability& analysis, unsigned level, std::size_t rule) {
  return analysis.rules[level][rule] == 0;
}
