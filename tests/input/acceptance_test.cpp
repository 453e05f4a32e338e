/*
 * Checks which parsed statements end up in the model and which are refused with a message. The
 * tests feed text through parseText, or one rule straight to acceptRule, and then look at the
 * global updateSequence and rewrittenConstraints, the captured standard error and the error count.
 * Because that state is shared by the whole process, each test resets it first.
 */
#include "input/acceptance.h"

#include <gtest/gtest.h>

#include "input/diagnostics.h"
#include "model/model.h"
#include "support/test_support.h"

namespace {
struct SafetyCase {
  const char* statement;
  bool accepted;
};

class Safety : public testing::TestWithParam<SafetyCase> {};

TEST_P(Safety, DecidesWhatIsStored) {
  resetProcessState();
  registerBuiltins();
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  parseText(diagnostics, GetParam().statement);
  std::string messages = testing::internal::GetCapturedStderr();
  // Rules go to the program's store and constraints to a list of their own, so either one being
  // filled means the statement was accepted.
  bool stored = ruleCount(updateSequence.programs[0].rules) != 0 || !rewrittenConstraints.empty();
  EXPECT_EQ(stored, GetParam().accepted) << GetParam().statement;
  EXPECT_EQ(diagnostics.errorCount, GetParam().accepted ? 0u : 1u);
  // Statements in the table that start with ':' have no head, and the expected message names them
  // constraints.
  bool constraint = GetParam().statement[0] == ':';
  std::string expected = GetParam().accepted ? ""
                         : constraint        ? "test.lp: line 1: Constraint is not safe.\n"
                                             : "test.lp: line 1: Rule is not safe.\n";
  EXPECT_EQ(messages, expected);
}

// A positive atom, #int or #succ binds its variables; "not" and comparisons do not. "X = Y + 1"
// binds X once q(Y) has bound Y, but "Y == X" leaves X unbound. "_" is accepted in a positive atom
// and refused under "not" or in a comparison.
INSTANTIATE_TEST_SUITE_P(
    Table, Safety,
    testing::Values(SafetyCase{"p(X).", false}, SafetyCase{"p(a).", true}, SafetyCase{"p :- q(X).", true},
                    SafetyCase{"p(X) :- not q(X).", false}, SafetyCase{"p(X) :- X < 3.", false},
                    SafetyCase{"p(X) :- #int(X).", true}, SafetyCase{"p(X) :- q(Y), X = Y + 1.", true},
                    SafetyCase{"p(X,Y) :- #succ(X,Y).", true}, SafetyCase{"p(Z) :- *(X,Y,Z).", true},
                    SafetyCase{"p :- q, not r(_).", false}, SafetyCase{"p :- q(_), not r.", true},
                    SafetyCase{"p :- q(X), _ < X.", false}, SafetyCase{"p(X) :- q(X), not r(X), X != 2.", true},
                    SafetyCase{"p(X) :- q(Y), Y == X.", false}, SafetyCase{":- p(X), not q(X).", true},
                    SafetyCase{":- not q(X).", false}, SafetyCase{":- X < Y.", false},
                    SafetyCase{":- 1 < 2.", true}, SafetyCase{":- p(X), X < Y.", false},
                    SafetyCase{":- #int(X), X > 3.", true}));

// Statements with more variables than fit the test's inline flags: each
// variable is bound by its own literal, and the last one binds or not.
TEST(Acceptance, DecidesSafetyOfStatementsWithManyVariables) {
  struct Wide {
    bool lastBound;
    bool constraint;
  };
  // The four cases pair a bound or unbound last variable with a rule or a constraint; only the
  // first of these decides the expected result.
  for (Wide wide : {Wide{true, false}, Wide{false, false}, Wide{true, true}, Wide{false, true}}) {
    resetProcessState();
    registerBuiltins();
    std::string head = "p(";
    std::string body;
    for (int i = 0; i < 200; ++i) {
      if (i > 0) head += ",";
      head += "V" + std::to_string(i);
      // Each of V0 to V199 has one literal of its own. When lastBound is false, the literal of
      // V199 is negated, so a check that overlooks the last variable would accept the statement.
      body += (wide.lastBound || i < 199 ? "q(V" : "not q(V") + std::to_string(i) + "), ";
    }
    // Uses V199 once more without binding it, and ends the body without a trailing comma.
    body += "V199 != V0";
    std::string text = wide.constraint ? ":- " + body + "." : head + ") :- " + body + ".";
    testing::internal::CaptureStderr();
    parseText(text);
    testing::internal::GetCapturedStderr();
    bool stored = ruleCount(updateSequence.programs[0].rules) != 0 || !rewrittenConstraints.empty();
    EXPECT_EQ(stored, wide.lastBound) << wide.constraint;
  }
}

TEST(Acceptance, RefusesDisjunctiveRulesFromOtherCallers) {
  resetProcessState();
  startUpdateProgram();
  Rule rule;
  int32_t a = enterPredicate("a", 0, PredicateKind::Undetermined);
  // Two atoms make the head disjunctive. The rule is built by hand and passed to acceptRule
  // directly, so the refusal is tested without the parser.
  rule.head = std::vector<Atom>{Atom{a, std::nullopt}, Atom{a, std::nullopt}};
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  diagnostics.fileName = "x.lp";
  diagnostics.line = 4;
  acceptRule(rule, diagnostics);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "x.lp: line 4: Can't handle disjunctive rules in update programs.\n");
  EXPECT_EQ(diagnostics.errorCount, 1u);
  EXPECT_EQ(ruleCount(updateSequence.programs[0].rules), 0u);
}

TEST(Acceptance, StoresDeepCopiesAndNumbersVariablesPerStatement) {
  resetProcessState();
  // The first block fills program 0 and the second program 1. The constraint is written in the
  // second block but is not counted among its two rules.
  parseText("{ a. } { p(X) :- q(X). r(Z, Y) :- q(Y), s(Z). :- q(W), not r(W, W). }");
  EXPECT_EQ(ruleCount(updateSequence.programs[0].rules), 1u);
  EXPECT_EQ(ruleCount(updateSequence.programs[1].rules), 2u);
  // Numbers follow first occurrence, head first, and start again at X0 in each statement: in the
  // second rule Z becomes X0 and Y becomes X1, so its body reads q(X1), s(X0).
  EXPECT_EQ(programText(1), "p(X0) :- q(X0).\nr(X0,X1) :- q(X1), s(X0).");
  EXPECT_EQ(constraintText(), ":- q(X0), not r(X0,X0).");
}

TEST(Acceptance, AnUnsafeRuleInALaterProgramIsDropped) {
  resetProcessState();
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  parseText(diagnostics, "{ a. } { b(X). c. }");
  testing::internal::GetCapturedStderr();
  // Only the unsafe rule is lost; reading goes on and the next fact of the same program is stored.
  EXPECT_EQ(programText(1), "c.");
  EXPECT_EQ(diagnostics.errorCount, 1u);
}
}  // namespace
