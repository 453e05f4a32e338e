/*
 * Feeds option sets to makeRunPlan and checks the outcome it returns and the plan it fills, by
 * direct calls instead of running evo. An empty outcome means the options were accepted, one with
 * a value that they were refused, and the plan is read in both cases. The refusal and settings
 * tests fill Options by hand, while the mode test starts from command-line words and so passes
 * through parseCommandLine first. The last test skips planning and sends events straight to a text
 * reporter made from a default plan.
 */
#include "driver/run_plan.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/command_line.h"
#include "driver/report.h"

namespace {
// Lets a case build its Options inside an expression. A lambda without captures converts to the
// function pointer; one with captures would not compile here.
Options asked(void (*fill)(Options&)) {
  Options options;
  fill(options);
  return options;
}

struct RefusalCase {
  const char* name;
  Options options;
  std::string message;
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

// A refused plan still says how to report the refusal, and takes no path.
TEST_P(Refusal, ComesBackAsAFailure) {
  RunPlan plan;
  Outcome failure = makeRunPlan(GetParam().options, plan);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->status, 1);
  EXPECT_EQ(failure->message, GetParam().message);
  // Each case sets json, so finding Json here shows that the report kind was filled in although
  // the plan was refused.
  EXPECT_EQ(plan.report, ReportKind::Json);
  EXPECT_EQ(plan.minimality, MinimalityPath::None);
}

// The order of the checks shows in the cases: the first has neither goal nor solver and the second
// has no solver, yet each gets its own message instead of the one about the missing evaluation
// program.
INSTANTIATE_TEST_SUITE_P(
    Plans, Refusal,
    testing::Values(
        RefusalCase{"BraveAndCautious", asked([](Options& o) { o.json = o.brave = o.cautious = true; }),
                    "Cannot reason cautiously and brave concurrently."},
        RefusalCase{"InvalidGoal",
                    asked([](Options& o) {
                      o.json = o.brave = true;
                      o.goal = "p(X)";
                    }),
                    "Invalid goal: p(X)."},
        RefusalCase{"GoalWithoutSolver",
                    asked([](Options& o) {
                      o.json = o.cautious = true;
                      o.goal = "p";
                    }),
                    "Brave and cautious reasoning need an evaluation program; name it with -p=."},
        RefusalCase{"IntegralAndCandidates",
                    asked([](Options& o) { o.json = o.minimal = o.integral = o.forceCandidates = true; }),
                    "-integral and -candidates exclude each other. Aborting."}),
    [](const testing::TestParamInfo<RefusalCase>& each) { return std::string(each.param.name); });

TEST(RunPlan, GivesEachLayerItsSettings) {
  Options options;
  options.strict = options.explain = options.brave = true;
  // The plan holds the goal in normal form: the spaces between arguments go, the one inside the
  // quoted string stays, giving p(a,"b, c",d).
  options.goal = "p(a, \"b, c\",  d)";
  options.evaluatorPath = "./solver";
  options.evaluatorType = EvaluatorType::Brook;
  options.programFile = "out.lp";
  options.keepProgramFile = true;
  RunPlan plan;
  ASSERT_FALSE(makeRunPlan(options, plan));
  // Strict alone leads to the candidates path here; forceCandidates is not set.
  EXPECT_EQ(plan.minimality, MinimalityPath::Candidates);
  EXPECT_EQ(plan.query, QueryKind::Brave);
  EXPECT_EQ(plan.goal, "p(a,\"b, c\",d)");
  EXPECT_EQ(plan.evaluation.goal, plan.goal);
  EXPECT_EQ(plan.dialect, Dialect::Brook);
  EXPECT_FALSE(plan.input.builtinsAllowed);
  EXPECT_TRUE(plan.rewrite.strict && plan.rewrite.explain && plan.rewrite.brookConstraints);
  EXPECT_EQ(plan.rewrite.dialect, Dialect::Brook);
  // The evaluation carries rewrite settings of its own, so strict has to arrive there as well as
  // in plan.rewrite.
  EXPECT_TRUE(plan.evaluation.rewrite.strict);
  EXPECT_TRUE(plan.evaluation.keepProgramFile);
  EXPECT_EQ(plan.keptProgramFile, "out.lp");
  EXPECT_EQ(plan.report, ReportKind::Text);
}

struct ModeCase {
  std::vector<std::string> arguments;
  RewriteMode mode;
  bool byDefault = false;  // lean because no option asked for another rewriting
};

class RunMode : public testing::TestWithParam<ModeCase> {};

// The lean rewriting runs unless something reads the program it makes.
TEST_P(RunMode, IsLeanUnlessTheProgramIsRead) {
  std::vector<std::string> arguments = GetParam().arguments;
  // The program name takes the place of argv[0]. It has to go in before the pointers are taken,
  // since inserting moves the strings and would leave earlier pointers dangling.
  arguments.insert(arguments.begin(), "evo");
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  Options options;
  parseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
  RunPlan plan;
  ASSERT_FALSE(makeRunPlan(options, plan));
  EXPECT_EQ(plan.rewrite.mode, GetParam().mode) << testing::PrintToString(GetParam().arguments);
  EXPECT_EQ(plan.evaluation.rewrite.mode, GetParam().mode);
  EXPECT_EQ(plan.leanByDefault, GetParam().byDefault) << testing::PrintToString(GetParam().arguments);
}

// Neighbouring cases mark the borders: an empty -f= counts as no file and stays lean by default,
// while -f=out.lp switches to Succinct. An explicit -O=lean wins over -f=out.lp and -debug, but
// then byDefault is false. -json keeps the lean rewriting until -explain joins it.
INSTANTIATE_TEST_SUITE_P(
    Modes, RunMode,
    testing::Values(ModeCase{{}, RewriteMode::Lean, true}, ModeCase{{"-v", "-min", "-json"}, RewriteMode::Lean, true},
                    ModeCase{{"-explain", "-strict"}, RewriteMode::Lean, true},
                    ModeCase{{"-P=brook"}, RewriteMode::Lean, true}, ModeCase{{"-f="}, RewriteMode::Lean, true},
                    ModeCase{{"-f=out.lp"}, RewriteMode::Succinct}, ModeCase{{"-debug"}, RewriteMode::Succinct},
                    ModeCase{{"-O=succint"}, RewriteMode::Succinct}, ModeCase{{"-O=succinct"}, RewriteMode::Succinct},
                    ModeCase{{"-O=plain"}, RewriteMode::Plain}, ModeCase{{"-O="}, RewriteMode::Plain},
                    ModeCase{{"-O=lean"}, RewriteMode::Lean}, ModeCase{{"-O=lean", "-f=out.lp"}, RewriteMode::Lean},
                    ModeCase{{"-O=lean", "-debug"}, RewriteMode::Lean},
                    // the output names the program's atoms
                    ModeCase{{"-P=xyz"}, RewriteMode::Succinct}, ModeCase{{"-json", "-explain"}, RewriteMode::Succinct},
                    // another solver may read the program as documented
                    ModeCase{{"-p=clingo"}, RewriteMode::Succinct},
                    ModeCase{{"-p=./evo-tarn -n=1"}, RewriteMode::Succinct}));

// The text report into a sink of the test's own: answer sets listed unless
// they only go to the goal test, then the verdict and its witness.
TEST(TextReport, WritesIntoItsSink) {
  RunPlan plan;
  std::string text;
  // The sink appends to text by reference, so text has to outlive the reporter.
  Reporter reporter = textReporter(plan, [&text](std::string_view piece) { text += piece; });
  AnswerAtoms atoms;
  // The first flag decides whether a newline follows the set, so {c} runs straight into "true.";
  // the second keeps {d} out of the listing, and it appears only as the witness of the brave
  // verdict.
  reporter.answerSet(AnswerSetEvent{"{a, -b}", true, false, atoms, {}});
  reporter.answerSet(AnswerSetEvent{"{c}", false, false, atoms, {}});
  reporter.answerSet(AnswerSetEvent{"{d}", true, true, atoms, {}});
  reporter.verdict(QueryVerdict{QueryKind::Brave, "d", true, true, "{d}", {}});
  // A verdict without a value, from a search that did not complete, is reported as unknown rather
  // than false.
  reporter.verdict(QueryVerdict{QueryKind::Cautious, "d", std::nullopt, false, "", {}});
  EXPECT_EQ(text, "{a, -b}\n{c}true.\n{d}\nunknown: the search was not complete.\n");
}
}  // namespace
