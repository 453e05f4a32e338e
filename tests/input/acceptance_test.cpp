/*
 * Checks which statements reach the model and which are refused with a message. Most tests send
 * text through parseText into a fresh Model and then look at what was stored: rules in the update
 * sequence's programs, constraints in rewrittenConstraints. One test hands acceptRule a rule built
 * by hand. Messages go to stderr, so a capture has to begin before the call that may write them.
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
  const char* unbound = "";  // the variable the message names
};

class Safety : public testing::TestWithParam<SafetyCase> {};

TEST_P(Safety, DecidesWhatIsStored) {
  Model model;
  registerBuiltins(model);
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  parseText(model, diagnostics, GetParam().statement);
  std::string messages = testing::internal::GetCapturedStderr();
  // A rule lands in the first program, a constraint such as ":- 1 < 2." in rewrittenConstraints,
  // so either one counts as stored.
  bool stored = ruleCount(model.updateSequence.programs[0].rules) != 0 || !model.rewrittenConstraints.empty();
  EXPECT_EQ(stored, GetParam().accepted) << GetParam().statement;
  EXPECT_EQ(diagnostics.errorCount, GetParam().accepted ? 0u : 1u);
  // Constraints are told from rules by their first character, so no table entry may start with a
  // blank.
  bool constraint = GetParam().statement[0] == ':';
  std::string expected = GetParam().accepted ? ""
                                             : std::string("test.lp: line 1: ") + (constraint ? "Constraint" : "Rule") +
                                                   " is not safe: no positive body literal binds " +
                                                   GetParam().unbound + ".\n";
  EXPECT_EQ(messages, expected);
}

// The message names the first unbound variable as written, head before body: "p(A, B) :- q(A), not
// r(C)." names B, while "not r(C), not s(B)" gives C. An assignment binds, so X = Y + 1 is
// accepted, but the comparison Y == X leaves X unbound.
INSTANTIATE_TEST_SUITE_P(
    Table, Safety,
    testing::Values(SafetyCase{"p(X).", false, "X"}, SafetyCase{"p(a).", true}, SafetyCase{"p :- q(X).", true},
                    SafetyCase{"p(X) :- not q(X).", false, "X"}, SafetyCase{"p(X) :- X < 3.", false, "X"},
                    SafetyCase{"p(X) :- #int(X).", true}, SafetyCase{"p(X) :- q(Y), X = Y + 1.", true},
                    SafetyCase{"p(X,Y) :- #succ(X,Y).", true}, SafetyCase{"p(Z) :- *(X,Y,Z).", true},
                    SafetyCase{"p :- q, not r(_).", false, "_"}, SafetyCase{"p :- q(_), not r.", true},
                    SafetyCase{"p :- q(X), _ < X.", false, "_"}, SafetyCase{"p(X) :- q(X), not r(X), X != 2.", true},
                    SafetyCase{"p(X) :- q(Y), Y == X.", false, "X"}, SafetyCase{":- p(X), not q(X).", true},
                    SafetyCase{"p(A, B) :- q(A), not r(C).", false, "B"},
                    SafetyCase{"p(A) :- q(A), not r(C), not s(B).", false, "C"},
                    SafetyCase{":- not q(X).", false, "X"}, SafetyCase{":- X < Y.", false, "X"},
                    SafetyCase{":- 1 < 2.", true}, SafetyCase{":- p(X), X < Y.", false, "Y"},
                    SafetyCase{":- #int(X), X > 3.", true}));

// Statements with more variables than fit the test's inline flags: each
// variable is bound by its own literal, and the last one binds or not.
TEST(Acceptance, DecidesSafetyOfStatementsWithManyVariables) {
  struct Wide {
    bool lastBound;
    bool constraint;
  };
  for (Wide wide : {Wide{true, false}, Wide{false, false}, Wide{true, true}, Wide{false, true}}) {
    Model model;
    registerBuiltins(model);
    std::string head = "p(";
    std::string body;
    for (int i = 0; i < 200; ++i) {
      if (i > 0) head += ",";
      head += "V" + std::to_string(i);
      // Only i = 199 can take the negated form, so without lastBound V199 is the single variable
      // that no positive literal binds.
      body += (wide.lastBound || i < 199 ? "q(V" : "not q(V") + std::to_string(i) + "), ";
    }
    // Completes the trailing ", " left by the loop. It mentions V199 without binding it, so the
    // unbound variants stay unsafe.
    body += "V199 != V0";
    std::string text = wide.constraint ? ":- " + body + "." : head + ") :- " + body + ".";
    testing::internal::CaptureStderr();
    parseText(model, text);
    testing::internal::GetCapturedStderr();
    bool stored = ruleCount(model.updateSequence.programs[0].rules) != 0 || !model.rewrittenConstraints.empty();
    EXPECT_EQ(stored, wide.lastBound) << wide.constraint;
  }
}

TEST(Acceptance, RefusesDisjunctiveRulesFromOtherCallers) {
  Model model;
  // No text is parsed here, yet programs[0] is read at the end, so a program has to exist first.
  startUpdateProgram(model);
  Rule rule;
  int32_t a = enterPredicate(model, "a", 0, PredicateKind::Undetermined);
  rule.head = std::vector<Atom>{Atom{a, std::nullopt}, Atom{a, std::nullopt}};
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  diagnostics.fileName = "x.lp";
  diagnostics.line = 4;
  acceptRule(model, rule, VariableTable{}, diagnostics);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "x.lp: line 4: Can't handle disjunctive rules in update programs.\n");
  EXPECT_EQ(diagnostics.errorCount, 1u);
  EXPECT_EQ(ruleCount(model.updateSequence.programs[0].rules), 0u);
}

TEST(Acceptance, StoresDeepCopiesAndNumbersVariablesPerStatement) {
  Model model;
  parseText(model, "{ a. } { p(X) :- q(X). r(Z, Y) :- q(Y), s(Z). :- q(W), not r(W, W). }");
  EXPECT_EQ(ruleCount(model.updateSequence.programs[0].rules), 1u);
  // The second block has three statements, but its constraint is kept apart, which leaves two
  // rules.
  EXPECT_EQ(ruleCount(model.updateSequence.programs[1].rules), 2u);
  // Numbers follow first occurrence, head first, and restart at X0 in each statement: in r(Z, Y)
  // :- q(Y), s(Z) Z becomes X0 and Y becomes X1.
  EXPECT_EQ(programText(model, 1), "p(X0) :- q(X0).\nr(X0,X1) :- q(X1), s(X0).");
  EXPECT_EQ(constraintText(model), ":- q(X0), not r(X0,X0).");
}

TEST(Acceptance, AnUnsafeRuleInALaterProgramIsDropped) {
  Model model;
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  parseText(model, diagnostics, "{ a. } { b(X). c. }");
  testing::internal::GetCapturedStderr();
  // Reading goes on after the refusal, so c. still reaches the same program.
  EXPECT_EQ(programText(model, 1), "c.");
  EXPECT_EQ(diagnostics.errorCount, 1u);
}
}  // namespace
