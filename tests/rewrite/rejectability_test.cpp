/*
 * Checks the analysis that finds which rules of an update sequence can be rejected by a
 * complementary head in a newer program, which can reject an older rule, and which predicates must
 * then be read level by level. Each test registers the builtins in a fresh model, parses its row's
 * sequence, runs the analysis and flattens the answer into a short string. The expected string
 * stands beside the input, so a wrong answer shows as a difference of text.
 */
#include "rewrite/rejectability.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/test_support.h"

namespace {
struct RejectabilityCase {
  std::string name;
  std::string input;
  // Per rule: "." neither, "R" can be rejected, "r" can reject an older
  // rule, "B" both; programs separated by "|". A complementary head at the
  // same level and none below: "s", or "b" for one that can be rejected.
  std::string flags;
};

std::string flagsOf(const Rejectability& analysis) {
  std::string text;
  for (std::size_t level = 0; level < analysis.rules.size(); ++level) {
    if (level > 0) text += '|';
    // The flags are bits that index eight letters: 1 for can be rejected, 2 for can reject an
    // older rule, 4 for a complementary head at the same level. So 5 reads "b", while 6 and 7 read
    // "r" and "B" like 2 and 3, as bit 4 shows only where bit 2 is unset.
    for (uint8_t flags : analysis.rules[level]) text += ".RrBsbrB"[flags];
  }
  return text;
}

class RejectabilityOfRules : public testing::TestWithParam<RejectabilityCase> {};

TEST_P(RejectabilityOfRules, FollowsUnificationOfComplementaryHeads) {
  Model model;
  registerBuiltins(model);
  parseText(model, GetParam().input);
  EXPECT_EQ(flagsOf(analyseRejectability(model)), GetParam().flags);
}

// In ConstantsMeetThroughVariables, -p(Y,Y,b) against p(a,X,X) binds Y and then X to a, needs a to
// equal b and fails, while -p(Y,Y,a) succeeds, hence ".r".
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectabilityOfRules,
    testing::Values(
        RejectabilityCase{"GroundHeads", "{ f0(c0). f0(c1000). } { -f0(c0) :- g. g. }", "R.|r."},
        RejectabilityCase{"SameLevelRejectsNothing", "{ a. -a. } { b. }", "ss|."},
        RejectabilityCase{"SameLevelAndNewer", "{ a. -a. } { a :- c. }", "sb|r"},
        RejectabilityCase{"MiddleLevelBoth", "{ a. } { -a. } { a. }", "R|B|r"},
        RejectabilityCase{"NewerVariableHead", "{ p(a). p(b). q(a). } { -p(X) :- q(X). }", "RR.|r"},
        RejectabilityCase{"OlderVariableHeads", "{ p(X) :- q(X). p(Y) :- r(Y). } { -p(a). }", "RR|r"},
        RejectabilityCase{"ManyNewerHeadsOneOlder", "{ p(a). } { -p(X) :- q(X). -p(Y) :- r(Y). -p(b). }", "R|rr."},
        RejectabilityCase{"RepeatedVariable", "{ p(a,b). p(a,a). } { -p(X,X) :- q(X). }", ".R|r"},
        RejectabilityCase{"ConstantsMeetThroughVariables",
                          "{ p(a,X,X) :- q(X). p(a,X,X) :- q(X). } { -p(Y,Y,b) :- q(Y). -p(Y,Y,a) :- q(Y). }",
                          "RR|.r"},
        RejectabilityCase{"VariablesOnBothSides", "{ p(X,a) :- q(X). } { -p(b,Y) :- q(Y). -p(X,b) :- q(X). }",
                          "R|r."},
        RejectabilityCase{"NumbersByValue", "{ p(1). p(c). p(2). p(007). } { -p(01). -p(7). }", "R..R|rr"},
        RejectabilityCase{"NegatedOlderHead", "{ -p(a). -p(b). } { p(b). }", ".R|r"}),
    [](const testing::TestParamInfo<RejectabilityCase>& param) { return param.param.name; });

struct LevelsCase {
  std::string name;
  std::string input;
  // "name:L" for each predicate that goes through its update model.predicates,
  // L being its highest level with such a rule plus one.
  std::string levels;
};

class UpdateLevels : public testing::TestWithParam<LevelsCase> {};

TEST_P(UpdateLevels, OnlyWhereARejectionReadsThem) {
  Model model;
  registerBuiltins(model);
  parseText(model, GetParam().input);
  Rejectability analysis = analyseRejectability(model);
  std::string text;
  for (int32_t index = 0; index < count(model.predicates); ++index) {
    if (!goesThroughLevels(analysis, index)) continue;
    if (!text.empty()) text += ' ';
    text += std::string(nameOf(model.predicates, index)) + ":" +
            std::to_string(analysis.updateLevelsAbove[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(text, GetParam().levels);
}

// In MiddleLevelMeetsAnOlderHead the -a of level 1 can both reject and be rejected, so its
// rejection reads a level by level; the newest rule for a is at level 2, which gives a:3. Without
// that rule, as in NewestNeverRejected, nothing rejects -a and the list is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateLevels,
    testing::Values(LevelsCase{"NothingOlderMeetsTheRejecter", "{ p(a). q. } { -p(a). } { r. }", ""},
                    LevelsCase{"MiddleLevelMeetsAnOlderHead", "{ a. } { -a. } { a. }", "a:3"},
                    LevelsCase{"SameLevelHeads", "{ a. } { -a. a :- b. } { a :- c. }", "a:3"},
                    LevelsCase{"OnlyTheInstancesThatMeet", "{ p(a). p(b). } { -p(X) :- q(X). } { p(b) :- r. }",
                               "p:3"},
                    LevelsCase{"NewestNeverRejected", "{ a. } { -a. }", ""}),
    [](const testing::TestParamInfo<LevelsCase>& param) { return param.param.name; });
}  // namespace
