/*
 * Feeds argument lists and goal strings to the driver's command-line code and compares the outcome
 * with tables. For options, scan builds an argv and hands it to parseCommandLine, and describe
 * turns the filled Options into one line of text, so a row checks the returned index and the
 * fields together. A row thereby also catches an option that changes a field it should leave
 * alone. Goals and option names need no Options: they go straight to isValidGoal and isOptionName.
 */
#include "driver/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/goal_syntax.h"
#include "driver/options.h"
#include "support/test_support.h"

namespace {
// Puts the program name in front, so returned indices count from it: no arguments at all give 1.
// The pointers are taken only after that insertion, which moves the strings. No null pointer
// closes argv, so the count alone bounds it.
int scan(std::vector<std::string> arguments, Options& options) {
  arguments.insert(arguments.begin(), "evo");
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

// Every field that the scan sets, as text, so a failing row shows it all.
std::string describe(const Options& o) {
  // A flag that is off adds nothing, while the values further down are written even when empty.
  // That lets a row put its flags directly in front of defaults.
  auto flag = [](const char* name, bool on) { return on ? std::string(" ") + name : std::string(); };
  return flag("verbose", o.verbose) + flag("debug", o.debug) + flag("silent", o.silent) +
         flag("wait", o.waitForReturn) + flag("stdin", o.readStdin) + flag("min", o.minimal) +
         flag("strict", o.strict) + flag("integral", o.integral) + flag("brave", o.brave) +
         flag("cautious", o.cautious) + flag("keep", o.keepProgramFile) + " goal=" + o.goal +
         " file=" + o.programFile + " path=" + o.evaluatorPath + " opts=" + o.evaluatorOptions +
         " type=" + std::to_string(static_cast<int>(o.evaluatorType)) +
         " mode=" + std::to_string(static_cast<int>(o.rewriteMode));
}

// firstFile is the argv index where the scan stopped. With no file given it equals the argument
// count including the program name, as in -f=out.lp giving 2.
struct OptionCase {
  std::vector<std::string> arguments;
  int firstFile;
  std::string expected;
};

// Text for an Options that no argument changed. A new default in Options must be entered here and
// in the rows that spell out their values.
const std::string defaults = " goal= file= path= opts= type=1 mode=2";

class OptionTable : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, SetsTheFields) {
  Options options;
  const OptionCase& row = GetParam();
  EXPECT_EQ(scan(row.arguments, options), row.firstFile);
  EXPECT_EQ(describe(options), row.expected);
}

// The scan ends at the first non-option, so in "-v file.lp -min" it returns 2 and minimal stays
// off. An empty value leaves path, opts, file and goal as they were, but -P= gives type 0 and -O=
// gives mode 1, like any unknown word there. Repeated options let the last one win, and -FB= with
// -FC= sets both flags. The spelling succint counts as succinct.
INSTANTIATE_TEST_SUITE_P(
    Scan, OptionTable,
    testing::Values(
        OptionCase{{}, 1, defaults},
        OptionCase{{"a.lp", "-v"}, 1, defaults},
        OptionCase{{"-v", "file.lp", "-min"}, 2, " verbose" + defaults},
        OptionCase{{"--", "-min"}, 2, defaults},
        OptionCase{{"-v", "-debug", "-silent", "-stats", "-stdin", "-strict", "-wait", "-min", "-integral"}, 10,
                   " verbose debug silent wait stdin min strict integral" + defaults},
        OptionCase{{"-f=out.lp"}, 2, " keep goal= file=out.lp path= opts= type=1 mode=2"},
        OptionCase{{"-f="}, 2, defaults},
        OptionCase{{"-f=a", "-f=b"}, 3, " keep goal= file=b path= opts= type=1 mode=2"},
        OptionCase{{"-FB="}, 2, " brave" + defaults},
        OptionCase{{"-FB=p", "-FC="}, 3, " brave cautious goal=p file= path= opts= type=1 mode=2"},
        OptionCase{{"-FC=q(a)"}, 2, " cautious goal=q(a) file= path= opts= type=1 mode=2"},
        OptionCase{{"-p=solver", "-o=-n=0"}, 3, " goal= file= path=solver opts=-n=0 type=1 mode=2"},
        OptionCase{{"-p=solver", "-p=", "-o=x", "-o="}, 5, " goal= file= path=solver opts=x type=1 mode=2"},
        OptionCase{{"-P=brook"}, 2, " goal= file= path= opts= type=2 mode=2"},
        OptionCase{{"-P=tarn"}, 2, defaults},
        OptionCase{{"-P=Brook"}, 2, " goal= file= path= opts= type=0 mode=2"},
        OptionCase{{"-P="}, 2, " goal= file= path= opts= type=0 mode=2"},
        OptionCase{{"-P=xyz"}, 2, " goal= file= path= opts= type=0 mode=2"},
        OptionCase{{"-O=succint"}, 2, defaults},
        OptionCase{{"-O=succinct"}, 2, defaults},
        OptionCase{{"-O=succinctly"}, 2, " goal= file= path= opts= type=1 mode=1"},
        OptionCase{{"-O="}, 2, " goal= file= path= opts= type=1 mode=1"},
        OptionCase{{"-O=lean"}, 2, " goal= file= path= opts= type=1 mode=3"},
        OptionCase{{"-O=Lean"}, 2, " goal= file= path= opts= type=1 mode=1"},
        OptionCase{{"-O=plain", "-O=succint"}, 3, defaults}));

struct GoalCase {
  const char* goal;
  bool valid;
};

class GoalSyntax : public testing::TestWithParam<GoalCase> {};

TEST_P(GoalSyntax, IsJudged) { EXPECT_EQ(isValidGoal(GetParam().goal), GetParam().valid) << GetParam().goal; }

// A capital is fine at the start of the predicate but makes an unquoted argument a variable, so
// Grant(bob) passes and grant(X,wiki) fails. Inside quotes, commas, blanks and parentheses are
// plain text. Nested terms and arithmetic are refused.
INSTANTIATE_TEST_SUITE_P(Goals, GoalSyntax,
                         testing::Values(GoalCase{"p", true}, GoalCase{"p()", true}, GoalCase{"p(a,b_1)", true},
                                         GoalCase{"P_1x", true}, GoalCase{"p(\"a b, c\")", true},
                                         GoalCase{"p(a,\"x(y)\",3)", true}, GoalCase{"", false},
                                         GoalCase{"-p", true}, GoalCase{"p(a", false}, GoalCase{"(a)", false},
                                         GoalCase{"p(f(a))", false}, GoalCase{"p(a b)", false},
                                         GoalCase{"a,p(b)", false}, GoalCase{"p(\"a)", false},
                                         GoalCase{"p(a)x", false}, GoalCase{"p q", false},
                                         GoalCase{"p(a+b)", false}, GoalCase{"p\xc3\xa9", false},
                                         // variables never match; blanks may follow commas; one "-"
                                         GoalCase{"grant(X,wiki)", false}, GoalCase{"grant(bob,_)", false},
                                         GoalCase{"grant(bob, Y)", false}, GoalCase{"grant(bob, wiki)", true},
                                         GoalCase{"p(a,\t \"X\")", true}, GoalCase{"p(a ,b)", true},
                                         GoalCase{"p( a)", true}, GoalCase{"-grant(bob,payroll)", true},
                                         GoalCase{"--p", false}, GoalCase{"-", false}, GoalCase{"- p", true},
                                         GoalCase{"~p(007,-3)", true}, GoalCase{"p(- a)", false},
                                         GoalCase{"Grant(bob)", true}));
// A file that cannot be opened and would be read as an option gets a hint.
TEST(OptionNames, AreRecognisedAsTheScanWouldTakeThem) {
  // Options with a value are recognised by their prefix, even when the value is empty as in -O=.
  for (const char* name : {"-min", "-f=out.lp", "-FB=p", "-O=", "-stats", "-h", "-help", "--help", "--version", "--"}) {
    EXPECT_TRUE(isOptionName(name)) << name;
  }
  // Options without a value must match whole, so -min2 is not taken for -min.
  for (const char* name : {"-mni", "-min2", "-", "x.lp", "min", "-F=p", "---help"}) EXPECT_FALSE(isOptionName(name)) << name;
}
}  // namespace
