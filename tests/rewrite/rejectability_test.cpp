#include "rewrite/rejectability.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/test_support.h"

namespace {
struct RejectabilityCase {
  std::string name;
  std::string input;
  // Per rule: "." neither, "R" can be rejected, "r" can reject an older
  // rule, "B" both; programs separated by "|".
  std::string flags;
};

std::string flagsOf(const Rejectability& analysis) {
  std::string text;
  for (std::size_t level = 0; level < analysis.rules.size(); ++level) {
    if (level > 0) text += '|';
    for (uint8_t flags : analysis.rules[level]) text += ".RrB"[flags];
  }
  return text;
}

class RejectabilityOfRules : public testing::TestWithParam<RejectabilityCase> {};

TEST_P(RejectabilityOfRules, FollowsUnificationOfComplementaryHeads) {
  resetProcessState();
  registerBuiltins();
  parseText(GetParam().input);
  EXPECT_EQ(flagsOf(analyseRejectability(updateSequence)), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectabilityOfRules,
    testing::Values(
        RejectabilityCase{"GroundHeads", "{ f0(c0). f0(c1000). } { -f0(c0) :- g. g. }", "R.|r."},
        RejectabilityCase{"SameLevelRejectsNothing", "{ a. -a. } { b. }", "..|."},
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

TEST(RejectabilityOfRules, UpdateLevelsOnlyForRulesThatNeedThem) {
  resetProcessState();
  registerBuiltins();
  parseText("{ p(a). q. } { -p(a). } { r. }");
  Rejectability analysis = analyseRejectability(updateSequence);
  auto above = [&analysis](const char* name) { return analysis.updateLevelsAbove[*find(predicates, name)]; };
  EXPECT_EQ(above("p"), 1u);
  EXPECT_EQ(above("-p"), 2u);
  EXPECT_EQ(above("q"), 0u);
  EXPECT_EQ(above("r"), 0u);
}
}  // namespace
