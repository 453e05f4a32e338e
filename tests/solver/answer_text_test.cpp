// An answer set as clingo prints it (atoms separated by blanks) in the
// program's own names: the separators alone change unless a name was
// mapped for clingo or a string is among the atoms.
#include "solver/answer_text.h"

#include <string>

#include <gtest/gtest.h>

#include "solver/clingo_text.h"

namespace {
struct AnswerCase {
  std::string printed;
  std::string expected;
};

class AnswerTexts : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTexts, AreTheProgramsNames) {
  SymbolMap symbols;
  clingoName(symbols, "Odd");  // read by clingo as _n0
  EXPECT_EQ(answerSetText(GetParam().printed, symbols), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnswerTexts,
    testing::Values(AnswerCase{"", "{}"}, AnswerCase{"a", "{a}"}, AnswerCase{"  a b(1,c) -d  ", "{a, b(1,c), -d}"},
                    AnswerCase{"p(x,y) q(12345678,z_1) r", "{p(x,y), q(12345678,z_1), r}"},
                    AnswerCase{"a  b", "{a, , b}"}, AnswerCase{"_n0 p(_n0) -_n0", "{Odd, p(Odd), -Odd}"},
                    AnswerCase{"p(\"a b\") q", "{p(\"a b\"), q}"}));
}  // namespace
