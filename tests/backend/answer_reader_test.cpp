/*
 * Checks how solver output is turned into answer sets, working from the text of a line up to the
 * verdict on a goal. The first tables test splitting a line into atoms and looking an atom up in a
 * printed set. The reader tests then build a model holding a few generated names, make a reader
 * from it, feed it lines through one shared helper and compare the captured output and the
 * reader's counters. The last tests cover the neighbouring candidate check: naming its files and
 * reading a rejection atom back into the model.
 */
#include "backend/answer_reader.h"

#include <gtest/gtest.h>

#include "backend/candidate_check.h"
#include "base/output.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "support/test_support.h"

namespace {
struct ScanCase {
  std::string line;
  std::vector<std::string> atoms;
};

class AtomScanner : public testing::TestWithParam<ScanCase> {};

TEST_P(AtomScanner, RebuildsEachAtom) { EXPECT_EQ(scanAtoms(GetParam().line), GetParam().atoms); }

// The cases pin how loosely input is read: whitespace separates atoms just as commas do, and
// blanks between arguments vanish, so "p(a, b)" gives "p(a,b)". Broken input still yields atoms:
// "p(a,,b) q(" drops the empty argument and closes the open parenthesis, giving "p(a,b)" and
// "q()". Quoted text keeps its commas, blanks and parentheses. The last case passes the lengths 8
// and 3 because a string built from a plain literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, AtomScanner,
    testing::Values(ScanCase{"{a, -b, p(1,x)}\n", {"a", "-b", "p(1,x)"}},
                    ScanCase{"{p(a, b)}", {"p(a,b)"}},
                    ScanCase{"{}", {}},
                    ScanCase{"\t{ a\tb\v,c\r\n", {"a", "b", "c"}},
                    ScanCase{"{p(\"x, y) z\", 2 ,  3), q}", {"p(\"x, y) z\",2,3)", "q"}},
                    ScanCase{"p(a,,b) q(", {"p(a,b)", "q()"}},
                    ScanCase{"p(\"unclosed", {"p(\"unclosed)"}},
                    ScanCase{"{\"odd name\", -\"odd, name\"(a, b), c}",
                             {"\"odd name\"", "-\"odd, name\"(a,b)", "c"}},
                    ScanCase{"{\"open name", {"\"open name"}},
                    // A backslash escapes the byte after it, as in clingo's strings.
                    ScanCase{"{p(\"a\\\\\"), q(\"b\\\"c) d\")}", {"p(\"a\\\\\")", "q(\"b\\\"c) d\")"}},
                    ScanCase{"{p(\"say \\\"hi\\\"\", -3), q(\"a\\\\\")}",
                             {"p(\"say \\\"hi\\\"\",-3)", "q(\"a\\\\\")"}},
                    ScanCase{std::string("{a\0b, c}", 8), {std::string("a\0b", 3), "c"}}));

struct HoldsCase {
  std::string answerSet;
  std::string goal;
  bool holds;
};

class GoalInAnswerSet : public testing::TestWithParam<HoldsCase> {};

TEST_P(GoalInAnswerSet, MatchesWholeAtomsOnly) {
  EXPECT_EQ(answerSetHolds(GetParam().answerSet, GetParam().goal), GetParam().holds);
}

// An atom must match as a whole, sign and arguments included: "-q", "qq" and "q()" do not make "q"
// hold, nor does "p(1,x)" make "p(1)" hold.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalInAnswerSet,
    testing::Values(HoldsCase{"{q}", "q", true}, HoldsCase{"{a, q, b}", "q", true},
                    HoldsCase{"{a, -q}", "q", false}, HoldsCase{"{a, -q}", "-q", true},
                    HoldsCase{"{qq, aq}", "q", false}, HoldsCase{"{}", "q", false},
                    HoldsCase{"{p(1,x), p(2,x)}", "p(2,x)", true}, HoldsCase{"{p(1,x)}", "p(1)", false},
                    HoldsCase{"{q(), q}", "q", true}, HoldsCase{"{q()}", "q", false},
                    // Text inside a string argument is no atom of the answer set.
                    HoldsCase{"{p(\"a, q, b\")}", "q", false}, HoldsCase{"{p(\"{q}\")}", "q", false},
                    HoldsCase{"{p(\"a, q\"), q}", "q", true},
                    HoldsCase{"{p(\"x, y\")}", "p(\"x, y\")", true}));

// Runs the reader over lines and returns what it passed through and what it
// reported, each answer set as the text report lists it, in order.
std::string readLines(AnswerReader& reader, const EvaluationSettings& settings, const std::vector<std::string>& lines) {
  const bool forGoal = settings.brave || settings.cautious;
  // The flag is captured by value because the callback stays in the reader after this function
  // returns, and a test may go on feeding the same reader.
  reader.onReported = [forGoal](const std::string& text, bool lineEnded, const AnswerAtoms&) {
    if (!forGoal) writeOut(lineEnded ? text + "\n" : text);
  };
  // Passed-through text and reported sets both go to standard output, so one capture keeps their
  // relative order. An empty Outcome means no failure, hence EXPECT_FALSE on each line.
  testing::internal::CaptureStdout();
  for (const auto& line : lines) EXPECT_FALSE(readAnswerLine(reader, settings, line));
  return testing::internal::GetCapturedStdout();
}

// Enters the names that the cases below spell a_P0, rej_P0_R0 and is_true, so that the reader has
// generated atoms to tell from the user's. The tests call it before they make their reader.
void withGeneratedNames(RewrittenProgram& rewritten) {
  updatePredicate(rewritten.names, rewritten.model, "a", 0, 0);
  rejectionPredicate(rewritten.names, rewritten.model, 0, 0, 0);
  truthAtom(rewritten.names, rewritten.model);
}

struct ReaderCase {
  std::vector<std::string> lines;
  std::string printed;
  EvaluatorType type = EvaluatorType::Tarn;
};

class Reader : public testing::TestWithParam<ReaderCase> {};

TEST_P(Reader, PrintsAnswerSetsWithoutGeneratedAtoms) {
  Model model;
  RewrittenProgram rewritten(model);
  withGeneratedNames(rewritten);
  EvaluationSettings settings;
  settings.type = GetParam().type;
  AnswerReader reader = makeAnswerReader(settings, rewritten);
  EXPECT_EQ(readLines(reader, settings, GetParam().lines), GetParam().printed);
}

// A set may span lines: "{a,", "b," and "c}" come out as the single line "{a, b, c}". Only a line
// starting with the brace opens a set, so "Best model: {a}" and " {a}" pass through unchanged,
// while "{b", never closed, prints nothing. A set whose line has no newline is printed without
// one. NEG_a turns into -a for Brook alone; for Tarn it is an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Outputs, Reader,
    testing::Values(ReaderCase{{"{a, -b, p(1,x)}\n"}, "{a, -b, p(1,x)}\n"},
                    ReaderCase{{"{p(a, b)}\n"}, "{p(a,b)}\n"},
                    ReaderCase{{"{}\n"}, "{}\n"},
                    ReaderCase{{"{a_P0, rej_P0_R0, is_true}\n"}, "{}\n"},
                    ReaderCase{{"{a_P0, x, is_true, y}"}, "{x, y}"},
                    ReaderCase{{"{NEG_a, b}\n"}, "{-a, b}\n", EvaluatorType::Brook},
                    ReaderCase{{"{NEG_a, b}\n"}, "{NEG_a, b}\n", EvaluatorType::Tarn},
                    ReaderCase{{"solver 1.0\n", "{a,\n", "  b,\n", " c}\n", "Best model: {a}\n"},
                               "solver 1.0\n{a, b, c}\nBest model: {a}\n"},
                    ReaderCase{{" {a}\n", "{b\n"}, " {a}\n"}));

TEST(Reader, LongLinesAreReadWhole) {
  Model model;
  RewrittenProgram rewritten(model);
  withGeneratedNames(rewritten);
  // The 2000 atoms make one line of well over 30,000 characters. The two strings differ only in
  // the blank between the arguments, which the reader drops, so a line cut anywhere would show as
  // a difference or as a wrong count.
  std::string line = "{";
  std::string expected = "{";
  for (int i = 0; i < 2000; ++i) {
    line += (i ? ", " : "") + std::string("edge(n") + std::to_string(i) + ", n" + std::to_string(i + 1) + ")";
    expected += (i ? ", " : "") + std::string("edge(n") + std::to_string(i) + ",n" + std::to_string(i + 1) + ")";
  }
  AnswerReader reader = makeAnswerReader(EvaluationSettings{}, rewritten);
  EXPECT_EQ(readLines(reader, EvaluationSettings{}, {line + "}\n"}), expected + "}\n");
  EXPECT_EQ(reader.answerSetCount, 1u);
}

// In candidate mode every answer set goes to the reader's check, with its
// number and its rejections, and only those it finds minimal are printed.
TEST(Reader, ReportsOnlyTheCandidatesItsCheckFindsMinimal) {
  Model model;
  RewrittenProgram rewritten(model);
  withGeneratedNames(rewritten);
  EvaluationSettings settings;
  settings.rewrite.minimal = true;
  AnswerReader reader = makeAnswerReader(settings, rewritten);
  reader.candidateMode = true;
  std::vector<std::pair<unsigned long, std::size_t>> checked;  // number, rejections
  reader.checkCandidate = [&](CandidateSettling&, std::vector<RejectionId>& rejections, unsigned long number,
                              const std::vector<Rule>&, bool& minimal) -> Outcome {
    checked.emplace_back(number, rejections.size());
    // Candidate 1 is refused and the others accepted. Number 3 is marked minimal before its
    // failure is returned, so the last check shows that the failure alone keeps it from being
    // reported.
    minimal = number != 1;
    if (number == 3) return Failure{5, "failed"};
    return std::nullopt;
  };
  // "{x, rej_P0_R0}" reaches the check as number 1 with one rejection and is dropped; "{y}" is
  // number 2 with none and is printed. Both count as settled, but only one as reported.
  EXPECT_EQ(readLines(reader, settings, {"{x, rej_P0_R0}\n", "{y}\n"}), "{y}\n");
  EXPECT_EQ(checked, (std::vector<std::pair<unsigned long, std::size_t>>{{1, 1}, {2, 0}}));
  EXPECT_EQ(reader.settledCount, 2u);
  EXPECT_EQ(reader.reportedCount, 1u);
  Outcome failure = readAnswerLine(reader, settings, "{z}\n");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->status, 5);
  EXPECT_EQ(reader.reportedCount, 1u);
}

struct GoalCase {
  bool brave;
  std::string goal;
  std::vector<std::string> answerSets;
  bool result;
  // The answer set that backs the result, in the reader's own spelling; empty when no set does.
  std::string witness;
};

class GoalTest : public testing::TestWithParam<GoalCase> {};

TEST_P(GoalTest, DecidesAndKeepsTheWitness) {
  Model model;
  RewrittenProgram rewritten(model);
  withGeneratedNames(rewritten);
  EvaluationSettings settings;
  settings.brave = GetParam().brave;
  settings.cautious = !GetParam().brave;
  settings.goal = GetParam().goal;
  AnswerReader reader = makeAnswerReader(settings, rewritten);
  // The helper's callback prints nothing when there is a goal, so the empty string shows that the
  // reader itself writes nothing either.
  EXPECT_EQ(readLines(reader, settings, GetParam().answerSets), "");
  EXPECT_EQ(reader.result, GetParam().result);
  EXPECT_EQ(reader.witness, GetParam().witness);
}

// A brave goal needs one set that holds it, a cautious one fails on a single set without it. With
// no sets at all, brave is false and cautious true, both without a witness. Among several sets
// that could serve, the smaller is expected: brave "q" over "{p, q, r}" and "{q}" keeps "{q}", and
// cautious "p" keeps "{p}" over the later "{q, p}". Between "{p}" and "{r}", equal in size, the
// later one stays.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalTest,
    testing::Values(GoalCase{true, "p", {"{p, q}\n", "{q}\n"}, true, "{p, q}"},
                    GoalCase{false, "p", {"{p, q}\n", "{q}\n"}, false, "{q}"},
                    GoalCase{false, "p", {"{p}\n", "{q, p}\n"}, true, "{p}"},
                    GoalCase{true, "p", {}, false, ""},
                    GoalCase{false, "p", {}, true, ""},
                    GoalCase{true, "p(a,b)", {"{q, p(a, b)}\n"}, true, "{q, p(a,b)}"},
                    GoalCase{true, "p", {"{pp, xp, p(a)}\n"}, false, ""},
                    GoalCase{true, "q", {"{p, q, r}\n", "{q}\n", "{r}\n"}, true, "{q}"},
                    GoalCase{false, "q", {"{q}\n", "{p}\n", "{r}\n"}, false, "{r}"}));

struct FileNameCase {
  std::string file;
  unsigned long number;
  std::string candidate;
};

class CandidateFileName : public testing::TestWithParam<FileNameCase> {};

TEST_P(CandidateFileName, MarksBeforeTheLastDotOfTheLastComponent) {
  EXPECT_EQ(candidateFileName(GetParam().file, GetParam().number), GetParam().candidate);
}

// A dot in a directory name does not count, so "a.b/run" gets its mark at the end. A leading dot
// does count, which puts the mark in front of ".hidden".
INSTANTIATE_TEST_SUITE_P(Names, CandidateFileName,
                         testing::Values(FileNameCase{"out.lp", 3, "out_MM3.lp"},
                                         FileNameCase{"results/run", 3, "results/run_MM3"},
                                         FileNameCase{"a.b/run", 12, "a.b/run_MM12"},
                                         FileNameCase{"x.tar.lp", 1, "x.tar_MM1.lp"},
                                         FileNameCase{"/tmp/tempAb12Cd.evo", 2, "/tmp/tempAb12Cd_MM2.evo"},
                                         FileNameCase{".hidden", 1, "_MM1.hidden"}));

TEST(RejectionAtoms, ArgumentsBecomeIntegersOrConstants) {
  Model model;
  RewrittenProgram rewritten(model);
  // The quoted comma does not split its argument, so there are seven. 007 is read as the number 7
  // and prints that way, while 99999999999, too large for 32 bits, is kept as a constant with its
  // digits intact.
  Atom atom = *makeRejectionAtom(rewritten, "rej_P0_R1(a,7,\"x, y\",0,-3,007,99999999999)");
  std::string text;
  printAtom(text, Dialect::Tarn, rewritten.model.generated, atom);
  EXPECT_EQ(text, "rej_P0_R1(a,7,\"x, y\",0,-3,7,99999999999)");
  const auto& arguments = *atom.arguments;
  EXPECT_EQ(arguments[1], (Term{TermKind::Integer, 7}));
  EXPECT_EQ(arguments[2].kind, TermKind::Constant);
  // Looking the name up in model works because rewritten enters its constants and predicates in
  // that same model.
  EXPECT_EQ(nameOf(model.constants, arguments[2].value), "\"x, y\"");
  EXPECT_EQ(arguments[3], (Term{TermKind::Integer, 0}));
  EXPECT_EQ(arguments[6].kind, TermKind::Constant);
  EXPECT_EQ(kindOf(model.predicates, atom.predicate), PredicateKind::IDB);
  // Without parentheses the argument list is absent rather than empty.
  EXPECT_FALSE(makeRejectionAtom(rewritten, "rej_P1_R0")->arguments.has_value());
}

TEST(RejectionAtoms, ArityConflictGivesNoAtom) {
  Model model;
  RewrittenProgram rewritten(model);
  // The name is taken with arity 2 first, so reading it with one argument conflicts: the caller
  // gets no atom, and the message goes to standard error.
  enterPredicate(model, "rej_P0_R0", 2, PredicateKind::IDB);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(makeRejectionAtom(rewritten, "rej_P0_R0(a)").has_value());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rej_P0_R0, first used with arity 2, now seen with arity 1.\n");
}
}  // namespace
