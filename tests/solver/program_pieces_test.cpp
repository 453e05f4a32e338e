// Reading a tarn program in pieces, which hands plain facts to clingo as
// they are written, against reading every statement: the same outcome, the
// same messages and the same clingo program, line for line.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/diagnostics.h"
#include "solver/clingo_text.h"
#include "solver/plain_facts.h"
#include "solver/program_reader.h"

namespace {
struct Reading {
  bool failed = false;
  std::string messages;
  ClingoProgram program;
};

Reading readWhole(const std::string& text) {
  Reading reading;
  Diagnostics diagnostics;
  diagnostics.fileName = "in.lp";
  std::vector<SolverStatement> statements;
  testing::internal::CaptureStderr();
  reading.failed = readSolverProgram(text, Dialect::Tarn, diagnostics, statements).has_value() ||
                   translateToClingo(statements, std::nullopt, diagnostics, reading.program).has_value();
  reading.messages = testing::internal::GetCapturedStderr();
  return reading;
}

Reading readInPieces(const std::string& text) {
  Reading reading;
  Diagnostics diagnostics;
  diagnostics.fileName = "in.lp";
  std::vector<ProgramPiece> pieces;
  testing::internal::CaptureStderr();
  reading.failed = readSolverPieces(text, Dialect::Tarn, diagnostics, pieces).has_value() ||
                   translatePieces(pieces, std::nullopt, diagnostics, reading.program).has_value();
  reading.messages = testing::internal::GetCapturedStderr();
  return reading;
}

class ProgramPieces : public testing::TestWithParam<const char*> {};

TEST_P(ProgramPieces, ReadAsTheWholeProgramIs) {
  const std::string text = GetParam();
  Reading whole = readWhole(text), pieces = readInPieces(text);
  EXPECT_EQ(pieces.failed, whole.failed) << text;
  EXPECT_EQ(pieces.messages, whole.messages) << text;
  EXPECT_EQ(pieces.program.text, whole.program.text) << text;
  EXPECT_EQ(pieces.program.sourceLines, whole.program.sourceLines) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramPieces,
    testing::Values("f0(c0).\nf1(c1).\ng.\n-f0(c0) :- g.\n", "a.\nb :- a.\nc(1,x).\nd(007).\n",
                    // a statement over two lines whose second line looks like a fact
                    "a :- b,\nc(x).\nd.\n", "a :-\nb.\nc.\n",
                    // comments, blank lines, line ends and keywords
                    "% facts\nf(a).\n\nf(b). % the second\nf(c).\r\nnot.\nnon(a).\nv(a).\nv.\n",
                    // strings may hold line ends and anything else
                    "p(\"x\n\").\nq(a).\n", "p(\"a.\nq(b).\n\").\nq(c).\n",
                    // a block comment over lines that look like facts
                    "a.\n%* b.\nc.\n*% d.\ne.\n", "a. %* x\nb.\n*%\n", "a.\n%* not closed.\nb.\n",
                    // errors after, between and inside facts keep their lines
                    "f(a).\nf(b).\ng(X) :- .\nf(c).\n", "f(a).\nf(b\n", "f(a).\nf(A).\nf(1234567890).\nf(_x).\n",
                    "f(a).\np(X) :- #int(X).\nf(b).\n", "f(a).\n#show.\nf(b).\n", "f(a).\nf(Foo).\nFoo(a).\n",
                    "f(a).\nf(b)", "f(a).\nf(b).", "", "\n\n", "f(a,b,c).\nf(a,,b).\nf().\nf(a)b.\n"));

TEST(PlainFacts, AreGroundFactsClingoReadsAsWritten) {
  for (const char* line : {"f.", "f0(c1000).", "f(a,b,1,v)", "f_x(aB_3).", "v.", "f(123456789)."}) {
    EXPECT_EQ(isPlainFact(line), std::string(line).back() == '.') << line;
  }
  for (const char* line : {"F(a).", "f(X).", "f(_).", "f( a).", "f(a) .", "f(-1).", "f(\"a\").", "not.",
                           "f(non).", "f(1234567890).", "f(a)", "-f(a).", "f(a). ", "f(a).%", "f(g(a)).", "f()."}) {
    EXPECT_FALSE(isPlainFact(line)) << line;
  }
}
}  // namespace
