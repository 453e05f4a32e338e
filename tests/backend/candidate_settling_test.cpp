/*
 * Checks how the rejection set of one candidate answer set is settled from sets recorded before
 * it, without a solver run. Each test first makes the two rejection predicates, then turns atom
 * names into ids with setOf and passes them to recordVerdict and settleFromEarlier. One
 * CandidateSettling carries the recorded verdicts between these calls, so their order matters. The
 * parameterized test compares one recorded set with one later set, and the last test records
 * several in a row.
 */
#include "backend/candidate_settling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/generated_names.h"
#include "rewrite/rewritten_program.h"
#include "support/test_support.h"

namespace {
// Rejection atoms r0, r1 of rej_P0_R0 (level 0) and s0, s1 of rej_P1_R0
// (level 1), once makeRejections has made the two.
void makeRejections(RewrittenProgram& rewritten) {
  rejectionPredicateOf(rewritten.names, rewritten.model, 0, 0, 1);
  rejectionPredicateOf(rewritten.names, rewritten.model, 1, 0, 1);
}

std::vector<RejectionId> setOf(CandidateSettling& settling, const RewrittenProgram& rewritten,
                               const std::vector<std::string>& atoms) {
  // Order and repeats are kept, so a row can pass {"s0", "r0", "r0"} to show that neither affects
  // the outcome.
  std::vector<RejectionId> set;
  for (const auto& atom : atoms) {
    set.push_back(rejectionId(settling, rewritten, atom, atom.starts_with("r") ? "rej_P0_R0" : "rej_P1_R0"));
  }
  return set;
}

// by is the result expected for later once earlier has been recorded as candidate 1.
struct SettleCase {
  const char* description;
  bool strict;
  std::vector<std::string> earlier;
  std::vector<std::string> later;
  SettledBy by;
};

class Settling : public testing::TestWithParam<SettleCase> {};

TEST_P(Settling, DecidesFromTheEarlierAnswerSet) {
  Model model;
  RewrittenProgram rewritten(model);
  makeRejections(rewritten);
  CandidateSettling settling;
  settling.strict = GetParam().strict;
  auto earlier = setOf(settling, rewritten, GetParam().earlier);
  // Nothing is recorded yet, so even the empty set of the first row must stay unsettled.
  EXPECT_EQ(settleFromEarlier(settling, earlier).by, SettledBy::NotSettled);
  recordVerdict(settling, earlier, 1, true);
  auto later = setOf(settling, rewritten, GetParam().later);
  Settlement settlement = settleFromEarlier(settling, later);
  EXPECT_EQ(settlement.by, GetParam().by) << GetParam().description;
  if (settlement.by != SettledBy::NotSettled) {
    EXPECT_EQ(settlement.candidate, 1u);
  }
  // The verdict recorded was true, so false here cannot be a copy of it: a set with a smaller one
  // below it is not minimal.
  if (settlement.by == SettledBy::SmallerSet) {
    EXPECT_FALSE(settlement.minimal);
  }
}

// Strict rows compare level 1 first. {s0, r0, r1} is below {s0, s1} because {s0} is a proper
// subset of {s0, s1}; the two extra atoms at level 0 no longer count.
INSTANTIATE_TEST_SUITE_P(
    Orders, Settling,
    testing::Values(
        SettleCase{"nothing is below everything", false, {}, {"r0"}, SettledBy::SmallerSet},
        SettleCase{"a proper subset", false, {"r0"}, {"s0", "r0"}, SettledBy::SmallerSet},
        SettleCase{"the same set in another order", false, {"r0", "s0"}, {"s0", "r0", "r0"}, SettledBy::SameSet},
        SettleCase{"incomparable", false, {"r0"}, {"s0"}, SettledBy::NotSettled},
        SettleCase{"a superset settles nothing", false, {"r0", "r1"}, {"r0"}, SettledBy::NotSettled},
        SettleCase{"strict: fewer at the newest level", true, {"r0", "r1"}, {"s0"}, SettledBy::SmallerSet},
        SettleCase{"strict: more at the newest level", true, {"s0"}, {"r0", "r1"}, SettledBy::NotSettled},
        SettleCase{"strict: equal above, fewer below", true, {"s0"}, {"s0", "r0"}, SettledBy::SmallerSet},
        SettleCase{"strict: newer level decides over older", true, {"s0", "r0", "r1"}, {"s0", "s1"},
                   SettledBy::SmallerSet},
        SettleCase{"strict: incomparable at the deciding level", true, {"s0", "r0"}, {"s1", "r0"},
                   SettledBy::NotSettled},
        SettleCase{"strict: equal above, incomparable below", true, {"s0", "r0"}, {"s0", "r1"},
                   SettledBy::NotSettled}));

// Only the lowest sets read are kept, and a set below all of them replaces
// them.
TEST(SettlingRecord, KeepsTheLowestSetsRead) {
  Model model;
  RewrittenProgram rewritten(model);
  makeRejections(rewritten);
  CandidateSettling settling;
  auto both = setOf(settling, rewritten, {"r0", "r1"});
  recordVerdict(settling, both, 1, false);
  auto one = setOf(settling, rewritten, {"r1"});
  recordVerdict(settling, one, 2, false);
  auto other = setOf(settling, rewritten, {"r0"});
  recordVerdict(settling, other, 3, false);
  // {r1} replaced {r0, r1}, and {r0} is incomparable with {r1}, so both stay.
  ASSERT_EQ(settling.lowest.size(), 2u);
  auto none = setOf(settling, rewritten, {});
  recordVerdict(settling, none, 4, true);
  ASSERT_EQ(settling.lowest.size(), 1u);
  EXPECT_EQ(settling.lowest[0].candidate, 4u);
  // {r1} is no longer among the lowest sets, yet its own verdict is still found, ahead of the
  // smaller empty set of candidate 4.
  auto again = setOf(settling, rewritten, {"r1"});
  Settlement settlement = settleFromEarlier(settling, again);
  EXPECT_EQ(settlement.by, SettledBy::SameSet);
  EXPECT_EQ(settlement.candidate, 2u);
}
}  // namespace
