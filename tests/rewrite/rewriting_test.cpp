/*
 * Checks the update rewriting by its printed output: programs given as text are read, rewritten
 * and compared with the exact rules, constraints, names or error lines expected. Each case builds
 * its own Model and a RewrittenProgram that refers to it. The helper rewrite reads the input into
 * that model and then rewrites it, and the overloads of rulesText and constraintsText bring
 * results held as objects or as rendered text to one form, an item per line. Rejection atoms are
 * made by the rewriting, so the tests of candidate rules run it first and look up those atoms
 * afterwards.
 */
#include <gtest/gtest.h>

#include "backend/evaluation_settings.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/candidate_rules.h"
#include "rewrite/rewritten_program.h"
#include "rewrite/update_rewriting.h"
#include "support/test_support.h"

namespace {
// The options of one row. A row's {} means these defaults: Tarn, Succinct and nothing else
// switched on. The constants further down fill the fields by position, so {true, false} is minimal
// and then strict; a bool put in front of these two would silently change what those constants
// set.
struct Setting {
  bool minimal = false;
  bool strict = false;
  EvaluatorType type = EvaluatorType::Tarn;
  RewriteMode mode = RewriteMode::Succinct;
  bool explain = false;
};

// One input and the texts expected from it, compared whole, so the order of lines counts too. A
// row that stops after rules still checks the other three: their default is the empty string,
// which demands that nothing of that kind is made.
struct RewriteCase {
  std::string name;
  std::string input;
  Setting setting;
  std::string rules;  // rewritten program rules, one per line
  // The model's rewritten constraints come first, then the consistency constraints, in the order
  // in which the test joins them.
  std::string constraints = "";
  std::string minimalityRules = "";
  std::string minimalityConstraints = "";
};

// Rules still held as objects get their look only here, from the dialect. The model must be the
// one they were made in, as printing them takes its table of generated names.
std::string rulesText(const Model& model, const std::vector<Rule>& rules, Dialect dialect = Dialect::Tarn) {
  std::string text;
  printRules(text, dialect, model.generated, rules, "\n");
  return text;
}

// This text was rendered during the rewriting, in the dialect of the RewriteSettings. The dialect
// parameter is therefore unnamed and ignored, and only lets a caller name the dialect as it does
// for rules held as objects.
std::string rulesText(const RenderedGroup& rules, Dialect = Dialect::Tarn) { return joinedText(rules); }

// Another dialect passed here cannot turn "not" into "~" or -a into NEG_a: that is settled when
// the text is rendered.
std::string constraintsText(const RenderedGroup& constraints, Dialect = Dialect::Tarn) {
  return joinedText(constraints);
}

// These constraints are printed at this point, so a Brook row must pass its dialect on: with the
// default, a negated atom would come out as -q instead of NEG_q.
std::string constraintsText(const Model& model, const std::vector<Constraint>& constraints,
                            Dialect dialect = Dialect::Tarn) {
  std::string text;
  printConstraints(text, dialect, model.generated, constraints, "\n");
  return text;
}

// The evaluator type settles two fields at once, the dialect and whether Brook's consistency
// constraints are made. The trace flag keeps its default; the test that needs it sets it on the
// result.
RewriteSettings settingsOf(const Setting& setting) {
  RewriteSettings settings;
  settings.mode = setting.mode;
  settings.minimal = setting.minimal;
  settings.strict = setting.strict;
  settings.explain = setting.explain;
  // Brook rows expect constraints such as ":- p, NEG_p." for a predicate and its complement, while
  // the Tarn rows expect none in that place.
  settings.brookConstraints = setting.type == EvaluatorType::Brook;
  settings.dialect = dialectOf(setting.type);
  return settings;
}

// The failure of reading or rewriting, if any; rewritten's model is read
// and rewritten.
Outcome rewrite(const std::string& input, const Setting& setting, RewrittenProgram& rewritten) {
  Model& model = rewritten.model;
  // The built-ins are registered before the input is read, and the flag in InputSettings hangs on
  // the same test of the type, so the two agree: both on for Tarn, both off for Brook.
  if (setting.type == EvaluatorType::Tarn) registerBuiltins(model);
  // An Outcome that holds a failure counts as true, so a failed read returns at once, nothing is
  // rewritten and rewritten.rules stays empty.
  if (Outcome failure = parseText(model, input, InputSettings{setting.type == EvaluatorType::Tarn})) return failure;
  return rewriteUpdateSequence(settingsOf(setting), rewritten);
}

class Rewriting : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewriting, ProducesTheProgram) {
  const RewriteCase& row = GetParam();
  Model model;
  // Refers to model, so it is declared after it and destroyed before it.
  RewrittenProgram rewritten(model);
  rewrite(row.input, row.setting, rewritten);
  const Dialect dialect = dialectOf(row.setting.type);
  EXPECT_EQ(rulesText(rewritten.rules, dialect), row.rules);
  std::string constraints = constraintsText(model, model.rewrittenConstraints, dialect);
  // The newline goes in only between two parts that both have text. Otherwise a row with one kind
  // of constraint, or with none, would carry a stray line end and fail the exact comparison.
  if (!constraints.empty() && !isEmpty(rewritten.consistencyConstraints)) constraints += '\n';
  EXPECT_EQ(constraints + joinedText(rewritten.consistencyConstraints), row.constraints);
  EXPECT_EQ(rulesText(rewritten.globalMinimalityRules, dialect), row.minimalityRules);
  EXPECT_EQ(constraintsText(rewritten.globalMinimalityConstraints, dialect), row.minimalityConstraints);
}

const Setting minimal{true, false};
// Minimal stays off here: strict by itself brings the minimality constraints, with an added eq
// atom in those for rejections, and the rules for ok and eq.
const Setting strict{false, true};
const Setting plain{false, false, EvaluatorType::Tarn, RewriteMode::Plain};
const Setting brook{false, false, EvaluatorType::Brook};
const Setting lean{false, false, EvaluatorType::Tarn, RewriteMode::Lean};
const Setting leanMinimal{true, false, EvaluatorType::Tarn, RewriteMode::Lean};
// Explain alone keeps the rejection atoms in Lean mode, without any minimality rules or
// constraints.
const Setting leanExplain{false, false, EvaluatorType::Tarn, RewriteMode::Lean, true};
const Setting leanStrictBrook{false, true, EvaluatorType::Brook, RewriteMode::Lean};

// In the generated names, P counts the programs and R the rules within one, both from 0. In "{ a.
// } { -a. }", a is rule 0 of program 0: rej_P0_R0 holds if -a_P1 does, and a_P0 holds unless
// rej_P0_R0 does. The copies then run from the newest level down, a_P1 to a_P0 to a. Outside Lean
// mode each rule but those of the last program gets a rejection rule, as nothing newer can reject
// the last ones. A rejection atom carries the variables of the whole rule, so p(X) :- q(X,Y) gives
// rej_P0_R2(X0,X1).
INSTANTIATE_TEST_SUITE_P(
    Cases, Rewriting,
    testing::Values(
        RewriteCase{"OneProgram", "a. b :- a, not c.", {},
                    "a_P0 :- .\nb_P0 :- a, not c.\na :- a_P0.\n-a :- -a_P0.\nb :- b_P0.\n-b :- -b_P0."},
        RewriteCase{"FactOverriddenByNegation", "{ a. } { -a. }", {},
                    "rej_P0_R0 :- -a_P1.\na_P0 :- not rej_P0_R0.\n-a_P1 :- .\n"
                    "a_P0 :- a_P1.\n-a_P0 :- -a_P1.\na :- a_P0.\n-a :- -a_P0."},
        RewriteCase{"NegatedFactGetsPositiveComplement", "{ -a. } { b. }", {},
                    "rej_P0_R0 :- a_P1.\n-a_P0 :- not rej_P0_R0.\nb_P1 :- .\n"
                    "-a_P0 :- -a_P1.\na_P0 :- a_P1.\n-a :- -a_P0.\na :- a_P0.\n"
                    "a_P0 :- a_P1.\n-a_P0 :- -a_P1.\na :- a_P0.\n-a :- -a_P0.\n"
                    "b_P0 :- b_P1.\n-b_P0 :- -b_P1.\nb :- b_P0.\n-b :- -b_P0."},
        RewriteCase{"RuleVariablesInRejections", "{ x. x. p(X) :- q(X,Y). } { }", {},
                    "rej_P0_R0 :- -x_P1.\nx_P0 :- not rej_P0_R0.\nrej_P0_R1 :- -x_P1.\nx_P0 :- not rej_P0_R1.\n"
                    "rej_P0_R2(X0,X1) :- q(X0,X1), -p_P1(X0).\np_P0(X0) :- q(X0,X1), not rej_P0_R2(X0,X1).\n"
                    "p_P0(X0) :- p_P1(X0).\n-p_P0(X0) :- -p_P1(X0).\np(X0) :- p_P0(X0).\n-p(X0) :- -p_P0(X0).\n"
                    "x_P0 :- x_P1.\n-x_P0 :- -x_P1.\nx :- x_P0.\n-x :- -x_P0."},
        RewriteCase{"OnlyVariableOneStillListsZero", "{ p :- q(_, Y), not r(Y). } { }", {},
                    "rej_P0_R0(X0,X1) :- q(X0,X1), -p_P1, not r(X1).\np_P0 :- q(X0,X1), not r(X1), "
                    "not rej_P0_R0(X0,X1).\np_P0 :- p_P1.\n-p_P0 :- -p_P1.\np :- p_P0.\n-p :- -p_P0."},
        RewriteCase{"MinimalAddsTruthAndConstraints", "{ a. } { -a. }", minimal,
                    "rej_P0_R0 :- -a_P1.\na_P0 :- not rej_P0_R0.\n-a_P1 :- is_true.\n"
                    "a_P0 :- a_P1.\n-a_P0 :- -a_P1.\na :- a_P0.\n-a :- -a_P0.\nis_true :- .",
                    "", "", ":- rej_P0_R0, not mrej_P0_R0.\n:- not ok."},
        RewriteCase{"StrictForThreePrograms", "{ a. } { b. } { c. }", strict,
                    "rej_P0_R0 :- -a_P1.\na_P0 :- not rej_P0_R0.\nrej_P1_R0 :- -b_P2.\nb_P1 :- not rej_P1_R0.\n"
                    "c_P2 :- is_true.\n"
                    "a_P1 :- a_P2.\n-a_P1 :- -a_P2.\na_P0 :- a_P1.\n-a_P0 :- -a_P1.\na :- a_P0.\n-a :- -a_P0.\n"
                    "b_P1 :- b_P2.\n-b_P1 :- -b_P2.\nb_P0 :- b_P1.\n-b_P0 :- -b_P1.\nb :- b_P0.\n-b :- -b_P0.\n"
                    "c_P1 :- c_P2.\n-c_P1 :- -c_P2.\nc_P0 :- c_P1.\n-c_P0 :- -c_P1.\nc :- c_P0.\n-c :- -c_P0.\n"
                    "is_true :- .",
                    "",
                    "ok :- ok_P1.\neq_P1_R0 :- eq_P2_R0, not ok_P1.\nok :- ok_P2.\neq_P2_R0 :- eq_P3_R0, not ok_P2.\n"
                    "ok :- ok_P3.\neq_P3_R0 :- eq_P4_R0, not ok_P3.\neq_P4_R0 :- is_true.",
                    ":- rej_P0_R0, eq_P2_R0, not mrej_P0_R0.\n:- rej_P1_R0, eq_P3_R0, not mrej_P1_R0.\n:- not ok."},
        RewriteCase{"PlainPropagatesBodyOnlyPredicates", "p :- q.", plain,
                    "p_P0 :- q.\np :- p_P0.\n-p :- -p_P0.\nq :- q_P0.\n-q :- -q_P0."},
        RewriteCase{"SuccinctLeavesBodyOnlyPredicates", "p :- q.", {}, "p_P0 :- q.\np :- p_P0.\n-p :- -p_P0."},
        RewriteCase{"NegatedOnlyPredicateIsHandledTwice", "-q.", {},
                    "-q_P0 :- .\n-q :- -q_P0.\nq :- q_P0.\nq :- q_P0.\n-q :- -q_P0."},
        RewriteCase{"PlainNegatedOnlyPredicateIsHandledTwice", "-q.", plain,
                    "-q_P0 :- .\n-q :- -q_P0.\nq :- q_P0.\nq :- q_P0.\n-q :- -q_P0."},
        RewriteCase{"DeclashedAgainstUserNames", "p_P0. p. ok. is_true.", minimal,
                    "p_P0_P0 :- is_true_0.\np_P0_0 :- is_true_0.\nok_P0 :- is_true_0.\nis_true_P0 :- is_true_0.\n"
                    "is_true :- is_true_P0.\n-is_true :- -is_true_P0.\nok :- ok_P0.\n-ok :- -ok_P0.\n"
                    "p :- p_P0_0.\n-p :- -p_P0_0.\np_P0 :- p_P0_P0.\n-p_P0 :- -p_P0_P0.\nis_true_0 :- .",
                    "", "", ":- not ok_0."},
        // The user's x_P0 is the complement of -x's update predicate -x_P0.
        RewriteCase{"DeclashedAgainstTheOtherPolarity", "x_P0. -x.", {},
                    "x_P0_P0 :- .\n-x_P0_0 :- .\n-x :- -x_P0_0.\nx :- x_P0_0.\nx :- x_P0_0.\n-x :- -x_P0_0.\n"
                    "x_P0 :- x_P0_P0.\n-x_P0 :- -x_P0_P0."},
        RewriteCase{"BrookConsistencyConstraints", "{ :- -q. p. } { -p. }", brook,
                    "rej_P0_R0 :- NEG_p_P1.\np_P0 :- ~rej_P0_R0.\nNEG_p_P1 :- .\n"
                    "p_P0 :- p_P1.\nNEG_p_P0 :- NEG_p_P1.\np :- p_P0.\nNEG_p :- NEG_p_P0.",
                    ":- NEG_q.\n:- NEG_q, q.\n:- p, NEG_p.\n:- p_P0, NEG_p_P0.\n:- p_P1, NEG_p_P1.\n:- q, NEG_q.\n"
                    ":- rej_P0_R0, NEG_rej_P0_R0."},
        // Only f0(c0) can be rejected: it joins the facts of its head and
        // level, whose one rule reads -f0 itself, as no older rule has that
        // head. Without -min, -strict or -explain no rejection atom is made.
        RewriteCase{"LeanKeepsOnlyRejectableRules", "{ f0(c0). f0(c1000). } { -f0(c0) :- g. g. }", lean,
                    "fact_P0_R0(c0).\nf0(c1000).\nf0(X0) :- fact_P0_R0(X0), not -f0(X0).\n-f0(c0) :- g.\ng."},
        RewriteCase{"LeanExplainKeepsRejectionAtoms", "{ f0(c0). f0(c1000). } { -f0(c0) :- g. g. }", leanExplain,
                    "fact_P0_R0(c0).\nf0(c1000).\nrej_P0_R0(X0) :- fact_P0_R0(X0), -f0(X0).\n"
                    "f0(X0) :- fact_P0_R0(X0), not rej_P0_R0(X0).\n-f0(c0) :- g.\ng."},
        RewriteCase{"LeanRuleWithBody", "{ p(X) :- q(X). q(a). } { -p(a). } { p(b). }", lean,
                    "p(X0) :- q(X0), not -p(X0).\nq(a).\n-p(a).\np(b)."},
        RewriteCase{"LeanDuplicateFactsShareTheirRules", "{ p(a). p(b). p(a). } { -p(X) :- q(X). q(a). }", lean,
                    "fact_P0_R0(a).\nfact_P0_R0(b).\nfact_P0_R0(a).\np(X0) :- fact_P0_R0(X0), not -p(X0).\n"
                    "-p(X0) :- q(X0).\nq(a)."},
        // -p(a) can be rejected and meets the older p(X): its rejection
        // reads p_P2, which p(a) of level 2 derives; p(X) derives p itself.
        RewriteCase{"LeanChainsOnlyWhereARejectionReadsIt", "{ p(X) :- q(X). q(a). } { -p(a) :- r. } { p(a) :- s. }",
                    lean,
                    "p(X0) :- q(X0), not -p(X0).\nq(a).\n-p(a) :- r, not p_P2(a).\np_P2(a) :- s.\n"
                    "p_P1(X0) :- p_P2(X0).\np_P0(X0) :- p_P1(X0).\np(X0) :- p_P0(X0)."},
        RewriteCase{"LeanMiddleLevel", "{ a. } { -a. } { a. }", lean,
                    "fact_P0_R0.\na :- fact_P0_R0, not -a.\nfact_P1_R0.\n-a :- fact_P1_R0, not a_P2.\na_P2.\n"
                    "a_P1 :- a_P2.\na_P0 :- a_P1.\na :- a_P0."},
        RewriteCase{"LeanMinimalConstrainsOnlyRejectableRules", "{ a. b. } { -a. }", leanMinimal,
                    "fact_P0_R0.\nb.\nrej_P0_R0 :- fact_P0_R0, -a.\na :- fact_P0_R0, not rej_P0_R0.\n-a.\n"
                    "is_true :- .",
                    "", "", ":- rej_P0_R0, not mrej_P0_R0.\n:- not ok."},
        RewriteCase{"LeanStrictBrook", "{ a. b. } { -a. }", leanStrictBrook,
                    "fact_P0_R0.\nb.\nrej_P0_R0 :- fact_P0_R0, NEG_a.\na :- fact_P0_R0, ~rej_P0_R0.\nNEG_a.\n"
                    "is_true :- .",
                    ":- a, NEG_a.\n:- b, NEG_b.\n:- eq_P1_R0, NEG_eq_P1_R0.\n:- eq_P2_R0, NEG_eq_P2_R0.\n"
                    ":- eq_P3_R0, NEG_eq_P3_R0.\n:- fact_P0_R0, NEG_fact_P0_R0.\n:- is_true, NEG_is_true.\n"
                    ":- mrej_P0_R0, NEG_mrej_P0_R0.\n"
                    ":- ok, NEG_ok.\n:- ok_P1, NEG_ok_P1.\n:- ok_P2, NEG_ok_P2.\n:- rej_P0_R0, NEG_rej_P0_R0.",
                    "ok :- ok_P1.\neq_P1_R0 :- eq_P2_R0, ~ok_P1.\nok :- ok_P2.\neq_P2_R0 :- eq_P3_R0, ~ok_P2.\n"
                    "eq_P3_R0 :- is_true.",
                    ":- rej_P0_R0, eq_P2_R0, ~mrej_P0_R0.\n:- ~ok."}));

// Looks at what the rewriting leaves behind besides its text: the registry of generated names, the
// input rules and the predicate table.
TEST(Rewriting, RegistryAndTableAfterwards) {
  Model model;
  RewrittenProgram rewritten(model);
  rewrite("{ a. } { -a :- b. b. }", {}, rewritten);
  std::string names;
  std::vector<std::string> made = generatedNamesOf(rewritten.model, NameFamily::Update);
  // The views point into the strings of made, which must stay alive and unchanged until the names
  // are printed.
  std::vector<std::string_view> listed(made.begin(), made.end());
  printNames(names, Dialect::Tarn, namesInOrder(listed), ", ");
  // Two predicates, two polarities and two levels make eight update names, with -b among them
  // although the input never negates b. The ninth is the rejection of the only rule in program 0;
  // the two rules of the last program get none.
  EXPECT_EQ(names, "-a_P0, -a_P1, -b_P0, -b_P1, a_P0, a_P1, b_P0, b_P1, rej_P0_R0");
  EXPECT_NE(joinedText(rewritten.rules).find("a_P0 :- not rej_P0_R0."), std::string::npos);
  // An update program's rules are released once their text is made.
  EXPECT_EQ(ruleCount(model.updateSequence.programs[0].rules), 0u);
  EXPECT_FALSE(model.updateSequence.programs[0].rules.spilled);
  // The user's a is still found under its input name and must count as IDB, although the first
  // program states it as a bare fact: the rewritten program derives it through a_P0.
  EXPECT_EQ(kindOf(model.predicates, *find(model.predicates, "a")), PredicateKind::IDB);
}

// A predicate and its complement with two arities are refused where the
// second is read, before anything is rewritten: the user's -p, used only in
// a body, and p(X0) propagated to its complement; a registry conflict of
// the complement's update predicate.
TEST(Rewriting, ComplementWithAnotherArityIsAnInputError) {
  const std::pair<const char*, const char*> rows[] = {
      {"p(a). x :- -p.", "test.lp: line 1: -p, first used with arity 1 (as p, test.lp: line 1), now seen with arity 0.\n"},
      {"{ p(a). -p. } { }",
       "test.lp: line 1: -p, first used with arity 1 (as p, test.lp: line 1), now seen with arity 0.\n"},
      {"q(a).\n-q(a,b).", "test.lp: line 2: -q, first used with arity 1 (as q, test.lp: line 1), now seen with arity 2.\n"},
      {"q(a).\n\nr :- s,\n  -q(a,b).",
       "test.lp: line 4: -q, first used with arity 1 (as q, test.lp: line 1), now seen with arity 2.\n"},
  };
  for (const auto& [input, lines] : rows) {
    // Only one capture of standard error can be open at a time, so each round starts its own
    // before reading and ends it by fetching the text.
    testing::internal::CaptureStderr();
    // A fresh model for each row, as arities seen in an earlier row would otherwise count as the
    // first use.
    Model model;
    RewrittenProgram rewritten(model);
    Outcome failure = rewrite(input, {}, rewritten);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), lines) << input;
    // Asserted rather than expected, because the next line reads the status out of failure and
    // must not do so when there is none.
    ASSERT_TRUE(failure.has_value()) << input;
    // Errors in the input give status 1; the internal error provoked in the next test gives 99.
    EXPECT_EQ(failure->status, 1);
    EXPECT_TRUE(isEmpty(rewritten.rules)) << input;
  }
}

// With -debug each element's trace line follows the naming of that element:
// the failure below comes with the first rule's rewritten rule, after its
// rejection rule is traced, and no line follows it. The fault is made by
// hand (p_P0 made before the rewriting, then the table's arity of p
// changed), as the input's checks leave none.
TEST(Rewriting, TraceLinesFollowEachElementsNaming) {
  Model model;
  RewrittenProgram rewritten(model);
  // Read directly instead of through the helper, which would rewrite at once and leave no point
  // between the two steps at which to plant the fault.
  ASSERT_FALSE(parseText(model, "{ p(a). } { q. }", InputSettings{false}).has_value());
  RewriteSettings settings = settingsOf({});
  settings.trace = true;
  const int32_t p = *find(model.predicates, "p");
  layOutGeneratedNames(model);
  // Registers p_P0 with arity 1, which fits p(a) as read.
  updatePredicateOf(rewritten.names, model, p, false, 0, 1);
  // From here the table says 2 while p_P0 is registered with 1. The rejection rule needs only
  // rej_P0_R0 and -p_P1, neither made before, so it is named and traced. The rule after it asks
  // for p_P0 with arity 2 and meets the conflict.
  model.predicates.facts[static_cast<std::size_t>(p)].arity = 2;
  testing::internal::CaptureStderr();
  Outcome failure = rewriteUpdateSequence(settings, rewritten);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nUpdate Rewriting.\n"
            "Added rejection rule rej_P0_R0 :- -p_P1(a).to the rewritten program rules.\n"
            "\nAn internal error occurred (Error storing update predicate.).\n");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->status, 99);
}

// The rules are those gathered over all the calls of the test, in the order of the calls.
struct CandidateCase {
  Setting setting;
  std::string rules;
};

class CandidateRules : public testing::TestWithParam<CandidateCase> {};

TEST_P(CandidateRules, TwoPerRejectionAtom) {
  Model model;
  RewrittenProgram rewritten(model);
  // Three programs, so that two of them have rules that can be rejected: p(a) is rule 0 of program
  // 0 and r is rule 0 of program 1.
  rewrite("{ p(a). q. } { r. } { s. }", GetParam().setting, rewritten);
  // Must come from the same Setting as the rewriting, since the candidate rules use the ok and eq
  // atoms that its minimality constraints read.
  const RewriteSettings settings = settingsOf(GetParam().setting);
  std::vector<Rule> candidate;
  Term a{TermKind::Constant, intern(model.constants, "a")};
  // This rejection atom has an empty argument list and the next one has none at all; both must
  // print without parentheses. Each call appends to candidate and keeps what is there.
  addCandidateModelRules(rewritten,
                         Atom{*findGenerated(rewritten.names, rewritten.model, "rej_P0_R0"), std::vector<Term>{}},
                         candidate, settings);
  addCandidateModelRules(rewritten, Atom{*findGenerated(rewritten.names, rewritten.model, "rej_P1_R0"), std::nullopt},
                         candidate, settings);
  // not a rejection
  addCandidateModelRules(rewritten, Atom{*find(model.predicates, "p"), std::vector<Term>{a}}, candidate, settings);
  // Four rules for three atoms: p(a) is no rejection and adds nothing.
  EXPECT_EQ(rulesText(model, candidate), GetParam().rules);
}

// For each rejection of the candidate, one rule derives ok if that rejection is absent and the
// other makes its mrej atom true. With the constraints ":- rej_P0_R0, not mrej_P0_R0." and ":- not
// ok.", only rejections the candidate has are allowed, and at least one must be missing. Under
// strict, ok and eq carry levels: a rejection in program 0 uses ok_P1 and eq_P2_R0, one in program
// 1 uses ok_P2 and eq_P3_R0.
INSTANTIATE_TEST_SUITE_P(Modes, CandidateRules,
                         testing::Values(CandidateCase{minimal,
                                                       "ok :- not rej_P0_R0.\nmrej_P0_R0 :- is_true.\n"
                                                       "ok :- not rej_P1_R0.\nmrej_P1_R0 :- is_true."},
                                         CandidateCase{strict,
                                                       "ok_P1 :- eq_P2_R0, not rej_P0_R0.\nmrej_P0_R0 :- is_true.\n"
                                                       "ok_P2 :- eq_P3_R0, not rej_P1_R0.\nmrej_P1_R0 :- is_true."}));

TEST(CandidateRules, GroundArgumentsAreCopiedAndVariablesIgnored) {
  Model model;
  RewrittenProgram rewritten(model);
  // The empty second program still makes a newer level, so the rule of the first gets its
  // rejection atom, here with one argument for X.
  rewrite("{ p(X) :- q(X). } { }", minimal, rewritten);
  const RewriteSettings settings = settingsOf(minimal);
  std::vector<Rule> candidate;
  int32_t rejection = *findGenerated(rewritten.names, rewritten.model, "rej_P0_R0");
  Atom ground{rejection, std::vector<Term>{Term{TermKind::Integer, 7}}};
  addCandidateModelRules(rewritten, ground, candidate, settings);
  // Changes the caller's atom after the call. The expected text still says 7, so the rules must
  // hold arguments of their own; if they shared them, it would say 8.
  ground.arguments->front().value = 8;
  addCandidateModelRules(rewritten, Atom{rejection, std::vector<Term>{Term{TermKind::Variable, 0}}}, candidate,
                         settings);
  // Two rules only, both from the ground atom: the one whose argument is a variable leaves
  // candidate as it was.
  EXPECT_EQ(rulesText(model, candidate), "ok :- not rej_P0_R0(7).\nmrej_P0_R0(7) :- is_true.");
}
}  // namespace
