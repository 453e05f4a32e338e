/*
 * Checks the text written for rules, constraints, terms and names in the Tarn and Brook dialects.
 * Parameterised rows go from input through parseText into a Model and out again as text, while the
 * other tests build rules, terms and atoms by hand and call the printers directly. Atoms refer to
 * predicates and constants by the index that enterPredicate or intern returned, so entering comes
 * before printing. The printers add to the string they are given, which is why tests clear it
 * between calls.
 */
#include "model/rule_text.h"

#include <gtest/gtest.h>

#include "model/model.h"
#include "support/test_support.h"

namespace {
// One input with its expected text in each dialect; tarn is also what the printing functions give
// when no dialect is passed.
struct TextCase {
  const char* input;
  const char* tarn;
  const char* brook;
};

class RuleText : public testing::TestWithParam<TextCase> {};

// Statements are read from input text and written in both dialects.
TEST_P(RuleText, InBothDialects) {
  Model model;
  registerBuiltins(model);
  parseText(model, GetParam().input);
  // Rules and constraints come from separate calls, so joining the two lets a row hold either kind
  // without saying which.
  std::string text = programText(model, 0) + constraintText(model);
  EXPECT_EQ(text, GetParam().tarn);
  EXPECT_EQ(programText(model, 0, Dialect::Brook) + constraintText(model, Dialect::Brook), GetParam().brook);
}

// Variables are renamed by first appearance: X, Y, Z become X0, X1, X2. Positive literals move
// ahead of negated ones, and Z = X + Y turns into +(X0,X1,X2) with the result last.
INSTANTIATE_TEST_SUITE_P(
    Examples, RuleText,
    testing::Values(TextCase{"-p(X) :- q(X,a), not -r(X,3).", "-p(X0) :- q(X0,a), not -r(X0,3).",
                             "NEG_p(X0) :- q(X0,a), ~NEG_r(X0,3)."},
                    TextCase{"p :- not q, r.", "p :- r, not q.", "p :- r, ~q."},
                    TextCase{"p(a).", "p(a).", "p(a)."},
                    TextCase{"p :- .", "p.", "p."},
                    TextCase{":- p, not q.", ":- p, not q.", ":- p, ~q."},
                    TextCase{"p(\"a b, c\").", "p(\"a b, c\").", "p(\"a b, c\")."},
                    TextCase{"p(0, X) :- q(X). q(1).", "p(0,X0) :- q(X0).\nq(1).", "p(0,X0) :- q(X0).\nq(1)."},
                    TextCase{"p(X) :- q(X,Y), X < Y, Z = X + Y, #int(Z).",
                             "p(X0) :- q(X0,X1), <(X0,X1), +(X0,X1,X2), #int(X2).",
                             "p(X0) :- q(X0,X1), <(X0,X1), +(X0,X1,X2), #int(X2)."}));

TEST(RuleText, DisjunctiveHeadsEmptyBodiesAndHeadlessRules) {
  Model model;
  int32_t a = enterPredicate(model, "a", 0, PredicateKind::Undetermined);
  int32_t b = enterPredicate(model, "b", 0, PredicateKind::Undetermined);
  int32_t c = enterPredicate(model, "c", 0, PredicateKind::Undetermined);
  Rule disjunctive;
  disjunctive.head = std::vector<Atom>{Atom{a, std::nullopt}, Atom{b, std::nullopt}};
  disjunctive.body = makeBody(Literal{Atom{c, std::nullopt}, false});
  Rule emptyBody;
  emptyBody.head = std::vector<Atom>{Atom{a, std::nullopt}};
  // A body that is set but holds no literals keeps its arrow, giving "a :- .", unlike the parsed
  // "p :- ." above, which comes out as "p.".
  emptyBody.body = Body{};
  Rule headless;
  // The head stays unset, so the line begins with the space before the arrow.
  headless.body = makeBody(Literal{Atom{c, std::nullopt}, false});
  std::string text;
  printRules(text, Dialect::Tarn, model.generated, std::vector<Rule>{disjunctive, emptyBody, headless}, "\n");
  EXPECT_EQ(text, "a v b :- c.\na :- .\n :- c.");
}

TEST(RuleText, SeparatorGoesBeforeEveryElementButTheFirst) {
  Model model;
  std::string text;
  // A default Term prints as nothing yet still counts as an element: four terms give three
  // separators, hence ";0;;X12". Testing for empty text instead of position would lose the first
  // one.
  printTerms(text, model.generated,
             std::vector<Term>{Term{}, Term{TermKind::Integer, 0}, Term{}, Term{TermKind::Variable, 12}}, ";");
  EXPECT_EQ(text, ";0;;X12");
  text.clear();
  printTerms(text, model.generated, std::vector<Term>{}, ";");
  EXPECT_EQ(text, "");
  text.clear();
  printTerms(text, model.generated, std::vector<Term>{Term{TermKind::Integer, -7}}, ";");
  EXPECT_EQ(text, "-7");
}

TEST(RuleText, NamesInNameOrderPerDialect) {
  Model model;
  // Entered in the reverse of the expected order, so insertion order cannot pass for name order.
  for (const char* name : {"q", "p", "-p"}) enterPredicate(model, name, 0, PredicateKind::Undetermined);
  std::string text;
  printNames(text, Dialect::Tarn, namesInOrder(model.predicates.names), ", ");
  EXPECT_EQ(text, "-p, p, q");
  text.clear();
  printNames(text, Dialect::Brook, namesInOrder(model.predicates.names), ", ");
  EXPECT_EQ(text, "NEG_p, p, q");
  text.clear();
  printNames(text, Dialect::Tarn, std::vector<std::string_view>{}, ", ");
  EXPECT_EQ(text, "");
}
}  // namespace

namespace {
// Names are written from a store of their texts that follows the tables as
// they grow; one record writes before and after the growth.
TEST(RuleText, NamesEnteredAfterWritingBeganAreWrittenToo) {
  Model model;
  GeneratedPredicates& generated = model.generated;
  int32_t p = enterPredicate(model, "p", 1, PredicateKind::Undetermined);
  int32_t a = intern(model.constants, "a");
  std::string text;
  printAtom(text, Dialect::Tarn, generated, Atom{p, TermList{Term{TermKind::Constant, a}}});
  EXPECT_EQ(text, "p(a)");
  const std::string longName(300, 'q');
  const std::string longConstant = "\"" + std::string(500, 'c') + "\"";
  int32_t negative = enterPredicate(model, "-" + longName, 2, PredicateKind::Undetermined);
  // The minus stands outside the quotes, so Brook replaces only it and gives NEG_"odd name".
  int32_t quoted = enterPredicate(model, "-\"odd name\"", 0, PredicateKind::Undetermined);
  int32_t c = intern(model.constants, longConstant);
  Atom atom{negative, TermList{Term{TermKind::Constant, c}, Term{TermKind::Variable, 300}}};
  for (Dialect dialect : {Dialect::Tarn, Dialect::Brook}) {
    // Text already present must survive, since printAtom appends.
    text = "before ";
    printAtom(text, dialect, generated, atom);
    text += ' ';
    printAtom(text, dialect, generated, Atom{quoted, std::nullopt});
    const std::string sign = dialect == Dialect::Brook ? "NEG_" : "-";
    EXPECT_EQ(text, "before " + sign + longName + "(" + longConstant + ",X300) " + sign + "\"odd name\"");
  }
}
}  // namespace
