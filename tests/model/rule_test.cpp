/*
 * Checks the small building blocks of rules: where a body places its literals, when two terms are
 * equal, and how variables get their numbers. Predicates and constants go into a Model, while
 * variable numbers live in a separate VariableTable that has to be cleared between statements, or
 * numbering would run on. The last test covers how starting update programs changes the model.
 */
#include "model/rule.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "model/rule_text.h"
#include "support/test_support.h"

namespace {
Literal literal(Model& model, const char* name, bool negated) {
  return Literal{Atom{enterPredicate(model, name, 0, PredicateKind::Undetermined), std::nullopt}, negated};
}

// Positive and negated literals arrive alternately, so b and d must move ahead of a and c while
// each group keeps its order. firstNegative then is 2, the index of "not a".
TEST(Body, KeepsPositiveLiteralsFirstInTheirOrder) {
  Model model;
  Body body;
  addLiteral(body, literal(model, "a", true));
  addLiteral(body, literal(model, "b", false));
  addLiteral(body, literal(model, "c", true));
  addLiteral(body, literal(model, "d", false));
  std::string text;
  printLiterals(text, Dialect::Tarn, model.generated, body, ", ");
  EXPECT_EQ(text, "b, d, not a, not c");
  EXPECT_EQ(body.firstNegative, 2u);

  Body copy = body;
  EXPECT_EQ(copy.firstNegative, 2u);
  // Overwrites b with d in the copy only; if the two bodies shared their literals, the original
  // would change too and the next check would fail.
  copy.literals[0].atom.predicate = body.literals[1].atom.predicate;
  EXPECT_NE(copy.literals[0].atom.predicate, body.literals[0].atom.predicate);
}

TEST(Body, WithoutNegativesPointsAtTheEnd) {
  Model model;
  Body body = makeBody(literal(model, "a", false));
  addLiteral(body, literal(model, "b", false));
  // With no negated literal the boundary equals the size, here 2, so the negative range is simply
  // empty.
  EXPECT_EQ(body.firstNegative, body.literals.size());
}

TEST(Term, EqualityLooksAtKindAndValue) {
  EXPECT_EQ((Term{TermKind::Variable, 0}), (Term{TermKind::Variable, 0}));
  EXPECT_FALSE((Term{TermKind::Variable, 0}) == (Term{TermKind::Constant, 0}));
  EXPECT_FALSE((Term{TermKind::Integer, 1}) == (Term{TermKind::Integer, 2}));
  // An unset term's value carries no meaning, so 1 and 2 still compare equal.
  EXPECT_EQ((Term{TermKind::Unset, 1}), (Term{TermKind::Unset, 2}));
  EXPECT_EQ(Term{}.kind, TermKind::Unset);
}

TEST(Variables, AreNumberedPerStatementInOrderOfFirstAppearance) {
  Model model;
  VariableTable variables;
  EXPECT_EQ(makeTerm(model, variables, "X").value, 0);
  EXPECT_EQ(makeTerm(model, variables, "Y").value, 1);
  EXPECT_EQ(makeTerm(model, variables, "X").value, 0);
  // Fresh variables draw on the same numbering as named ones: after X = 0 and Y = 1 they take 2
  // and 3, which leaves 4 for Z.
  EXPECT_EQ(freshVariable(variables).value, 2);
  EXPECT_EQ(freshVariable(variables).value, 3);
  EXPECT_EQ(makeTerm(model, variables, "Z").value, 4);
  clearVariables(variables);
  // Y had number 1 before; getting 0 shows that clearing drops both the names and the counter.
  EXPECT_EQ(makeTerm(model, variables, "Y").value, 0);
  Term constant = makeTerm(model, variables, "abc");
  EXPECT_EQ(constant.kind, TermKind::Constant);
  EXPECT_EQ(nameOf(model.constants, constant.value), "abc");
}

// Past the few that are scanned, variables are found through an index that
// is rebuilt as it fills: every name keeps its number, anonymous ones among
// them, and an emptied table starts over.
TEST(Variables, KeepTheirNumbersInLargeStatements) {
  Model model;
  VariableTable variables;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3000; ++i) {
      // Each pass uses two numbers, an even one for the name and the odd one after it for the
      // anonymous variable, so V2999 gets 5998.
      EXPECT_EQ(makeTerm(model, variables, "V" + std::to_string(i)).value, 2 * i);
      EXPECT_EQ(freshVariable(variables).value, 2 * i + 1);
    }
    for (int i = 2999; i >= 0; i -= 13) EXPECT_EQ(makeTerm(model, variables, "V" + std::to_string(i)).value, 2 * i);
    // The repeated look-ups must not have used up numbers: 3000 passes took 0 to 5999, so the next
    // new name gets 6000.
    EXPECT_EQ(makeTerm(model, variables, "W").value, 6000);
    clearVariables(variables);
  }
}

TEST(UpdateSequence, ProgramsAreNamedEvo) {
  Model model;
  startUpdateProgram(model);
  startUpdateProgram(model);
  EXPECT_EQ(model.updateSequence.programs.size(), 2u);
  EXPECT_EQ(model.updateSequence.currentProgram, 1u);
  EXPECT_EQ(nameOf(model.constants, 0), "evo");
  // Both programs share one constant, so a second start adds no further entry.
  EXPECT_EQ(count(model.constants), 1);
}
}  // namespace
