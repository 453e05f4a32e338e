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
  // Per predicate index p of a head, 1 when p goes through its update
  // predicates: the rejections of -p's rules read p_P(i+1), because some
  // rule of -p that can be rejected meets a head of p at its own level or
  // below. Otherwise they read p itself, which then holds just what the
  // newer levels derive of those instances, and every rule of p derives p.
  std::vector<uint8_t> throughLevels;
  // Per predicate index going through its levels: the highest level of a
  // rule of it that can reject an older one, plus one; 0 for the others.
  std::vector<unsigned> updateLevelsAbove;
};

inline constexpr uint8_t canBeRejectedBit = 1;
inline constexpr uint8_t canRejectOlderBit = 2;
// A complementary head at the same level or below.
inline constexpr uint8_t meetsNotNewerBit = 4;

// Linear in the number of rules for ground heads; heads with variables cost
// one look-up per pattern of argument positions, not per head.
Rejectability analyseRejectability(const Model& model);

inline bool canBeRejected(const Rejectability& analysis, unsigned level, std::size_t rule) {
  return (analysis.rules[level][rule] & canBeRejectedBit) != 0;
}
inline bool goesThroughLevels(const Rejectability& analysis, int32_t predicate) {
  auto index = static_cast<std::size_t>(predicate);
  return index < analysis.throughLevels.size() && analysis.throughLevels[index] != 0;
}
// Whether the rule derives its head's update predicate of its level rather
// than the user's predicate: only what an older rule's rejection reads.
inline bool derivesUpdatePredicate(const Rejectability& analysis, unsigned level, std::size_t rule,
                                   int32_t headPredicate) {
  return goesThroughLevels(analysis, headPredicate) && (analysis.rules[level][rule] & canRejectOlderBit) != 0;
}
