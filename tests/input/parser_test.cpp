/*
 * Reads small inputs and compares the model, written back as text, and the messages on stderr with
 * exact expected strings. Most grammar cases are rows of one table, run through a helper that
 * parses into a fresh model and flattens the result. The single tests cover what the table does
 * not show: the order names are entered, what remains after an error, two inputs read into one
 * model, and the failure handed back. The last two call the message writer directly, without
 * parsing. Stderr is captured before the code under test runs and must be read back before another
 * capture starts.
 */
#include "input/parse_input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/evaluation_settings.h"
#include "input/diagnostics.h"
#include "model/model.h"
#include "support/test_support.h"

namespace {
// The whole model after parsing: programs, constraints, constant and
// predicate names in index order, and the diagnostics written.
struct Parsed {
  // Each program in braces, then a blank and the constraints if there are any, as in "{p.} :- q."
  // An empty input still gives one program, "{}".
  std::string programs;
  std::string messages;
  std::string constantsInOrder;
  std::string predicatesInOrder;
  unsigned errors = 0;
  bool propositional = true;
};

// The type decides three things together: whether built-ins are registered, whether the reader
// accepts them, and the dialect in which the model is written back.
Parsed parse(const std::string& input, EvaluatorType type = EvaluatorType::Tarn) {
  Model model;
  if (type == EvaluatorType::Tarn) registerBuiltins(model);
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  // The returned outcome is not kept here; a test that needs it calls parseText itself.
  parseText(model, diagnostics, input, InputSettings{type == EvaluatorType::Tarn});
  Parsed parsed;
  parsed.errors = diagnostics.errorCount;
  parsed.messages = testing::internal::GetCapturedStderr();
  for (std::size_t i = 0; i < model.updateSequence.programs.size(); ++i) {
    parsed.programs += "{" + programText(model, i, dialectOf(type)) + "}";
  }
  std::string constraints = constraintText(model, dialectOf(type));
  // The blank is added only with constraints, so rows without any can expect the braces alone.
  if (!constraints.empty()) parsed.programs += " " + constraints;
  for (int32_t i = 0; i < count(model.constants); ++i) {
    parsed.constantsInOrder += std::string(nameOf(model.constants, i)) + " ";
  }
  // Starting at builtinCount leaves out the registered built-ins, so the expected lists hold only
  // what the input entered.
  for (int32_t i = model.builtinCount; i < count(model.predicates); ++i) {
    parsed.predicatesInOrder +=
        std::string(nameOf(model.predicates, i)) + "/" + std::to_string(arityOf(model.predicates, i)) + " ";
  }
  parsed.propositional = model.inputIsPropositional;
  return parsed;
}

// The messages field is all of stderr, so a row with an empty one also demands silence. One fault
// can count twice: in "a :- b$." the lexer reports the character and the parser then the token,
// giving 2 errors.
struct ParseCase {
  std::string input;
  std::string programs;
  std::string messages;
  unsigned errors;
};

// Empty because it only carries the parameter type for TEST_P.
class Statements : public testing::TestWithParam<ParseCase> {};

TEST_P(Statements, BuildTheModel) {
  Parsed parsed = parse(GetParam().input);
  EXPECT_EQ(parsed.programs, GetParam().programs);
  EXPECT_EQ(parsed.messages, GetParam().messages);
  EXPECT_EQ(parsed.errors, GetParam().errors);
}

// Variables are numbered per statement in order of first appearance, head first. In "p(Z) :-
// q(X,Y), Z = X + Y." Z becomes X0, X becomes X1 and Y becomes X2, and the sum is written back in
// prefix form with its result last, +(X1,X2,X0). Negated literals move behind the others, each
// group keeping its order: "not q, r, not s, t" becomes "r, t, not q, not s". Adjacent string
// literals form one expected text, so a row with several messages has a single messages field.
INSTANTIATE_TEST_SUITE_P(
    Grammar, Statements,
    testing::Values(
        ParseCase{"", "{}", "", 0}, ParseCase{"{ }", "{}", "", 0}, ParseCase{"{ a. } { b. }", "{a.}{b.}", "", 0},
        ParseCase{"{ a. } { } { b :- a. }", "{a.}{}{b :- a.}", "", 0},
        ParseCase{"a. { b. }", "{a.}", "test.lp: line 1: parse error at \"{\".\n", 1},
        ParseCase{"{ a. } b.", "{a.}", "test.lp: line 1: parse error at \"b\".\n", 1},
        ParseCase{"{ { a. } }", "{}", "test.lp: line 1: parse error at \"{\".\n", 1},
        ParseCase{"p :- .", "{p.}", "", 0},
        ParseCase{"p :- q", "{}", "test.lp: line 1: parse error at end of input.\n", 1},
        ParseCase{"a. p :- q\n\n", "{a.}", "test.lp: line 3: parse error at end of input.\n", 1},
        ParseCase{"a v b.", "{}", "test.lp: line 1: parse error at \"v\".\n", 1},
        ParseCase{"a | b.", "{}", "test.lp: line 1: parse error at \"|\".\n", 1},
        ParseCase{"v. w(v) :- v.", "{v.\nw(v) :- v.}", "", 0},
        ParseCase{"p(X) :- q(X, Y), X < Y.", "{p(X0) :- q(X0,X1), <(X0,X1).}", "", 0},
        ParseCase{"p(Z) :- q(X,Y), Z = X + Y.", "{p(X0) :- q(X1,X2), +(X1,X2,X0).}", "", 0},
        ParseCase{"p(Z) :- q(X,Y), Z = X * Y, *(X, Y, Z), +(1,2,W), #succ(Z,W).",
                  "{p(X0) :- q(X1,X2), *(X1,X2,X0), *(X1,X2,X0), +(1,2,X3), #succ(X0,X3).}", "", 0},
        ParseCase{"p :- q(X), X <> 1, X != 2, ==(X,3), X <= 4, >=(X,5), X > 6.",
                  "{p :- q(X0), !=(X0,1), !=(X0,2), ==(X0,3), <=(X0,4), >=(X0,5), >(X0,6).}", "", 0},
        ParseCase{"p :- not X < 3.", "{}", "test.lp: line 1: parse error at \"<\".\n", 1},
        ParseCase{"p :- X = Y.", "{}", "test.lp: line 1: parse error at \".\".\n", 1},
        ParseCase{"p().", "{}", "test.lp: line 1: parse error at \")\".\n", 1},
        ParseCase{"p(f(a)).", "{}", "test.lp: line 1: parse error at \"(\".\n", 1},
        ParseCase{"p(-1).", "{p(-1).}", "", 0},
        ParseCase{"p(X) :- q(X), -2 < X, X != - 3.", "{p(X0) :- q(X0), <(-2,X0), !=(X0,-3).}", "", 0},
        ParseCase{"p(- a).", "{}", "test.lp: line 1: parse error at \"a\".\n", 1},
        ParseCase{"Foo(a). \"quoted name\"(b). -Bar.", "{Foo(a).\n\"quoted name\"(b).\n-Bar.}", "", 0},
        ParseCase{":- p(X), not q(X). :- 1 < 2.", "{} :- p(X0), not q(X0).\n:- <(1,2).", "", 0},
        ParseCase{"p :- not q, r, not s, t.", "{p :- r, t, not q, not s.}", "", 0},
        ParseCase{"a.\n\nb :- \nc,\nd(X).", "{a.\nb :- c, d(X0).}", "", 0},
        ParseCase{"p :- q, r(_, _), not s(_).", "{}", "test.lp: line 1: Rule is not safe: no positive body literal binds _.\n", 1},
        ParseCase{"p(X) :- q(X).\np(Y) :-\n  not r(Y).\nz.", "{p(X0) :- q(X0).\nz.}",
                  "test.lp: line 3: Rule is not safe: no positive body literal binds Y.\n", 1},
        ParseCase{"a :- b$.", "{}", "test.lp: line 1: syntax error ($).\ntest.lp: line 1: parse error at \"$\".\n", 2},
        ParseCase{"a.\n:- b", "{a.}", "test.lp: line 2: parse error at end of input.\n", 1},
        ParseCase{"p(\"x\nx\") :- q.\n%c\n.", "{}",
                  "test.lp: line 1: line end in a quoted string.\ntest.lp: line 1: parse error at \"\"x\".\n", 2},
        ParseCase{"p(\"say \\\"hi\\\"\", \"a\\\\\").", "{p(\"say \\\"hi\\\"\",\"a\\\\\").}", "", 0},
        ParseCase{"%* a\n%* nested *%\n b. *% a.\n\nb(X) :- c.", "{a.}", "test.lp: line 5: Rule is not safe: no positive body literal binds X.\n", 1},
        ParseCase{"a.\n%* open\n\n", "{a.}",
                  "test.lp: line 2: block comment not closed.\ntest.lp: line 4: parse error at end of input.\n", 2},
        ParseCase{"a. 0123456789 x.", "{a.}", "test.lp: line 1: numeric constant 0123456789 is too long.\n"
                  "test.lp: line 1: parse error at \"0123456789\".\n", 2},
        ParseCase{"p :- q \"a long quoted name of more than...ty-two bytes\".", "{}",
                  "test.lp: line 1: parse error at \"\"a long quoted name of more than...\".\n", 1},
        ParseCase{"#const n = -3. p(n).", "{p(n).}", "", 0},
        ParseCase{"#const n = 1.\n{ a. }\n#const n = 2.", "{}",
                  "test.lp: line 2: parse error at \"{\".\n", 1},
        ParseCase{"{ #const n = 1. }\n{ #const n = \"s\". }", "{}{}",
                  "test.lp: line 2: #const n is defined a second time; first in ?, line 1.\n", 1},
        ParseCase{"#const N = 1. #const m = X. #const k = 2", "{}",
                  "test.lp: line 1: #const needs a name that begins with a lower-case letter, not N.\n"
                  "test.lp: line 1: the value of #const m is a variable.\n"
                  "test.lp: line 1: parse error at end of input.\n", 3},
        ParseCase{"#constant. #const(a).", "{}", "test.lp: line 1: parse error at \".\".\n", 1},
        // names and strings of any length
        ParseCase{"aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd. x.", "{aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd.\nx.}", "", 0},
        ParseCase{"p(\"0123456789012345678901234567890123456789\").",
                  "{p(\"0123456789012345678901234567890123456789\").}", "", 0}));

TEST(Parser, EntersConstantsAndPredicatesAsAtomsComplete) {
  Parsed parsed = parse("p(a) :- q(b).");
  // "evo" is there before the input's own constants, which therefore follow it.
  EXPECT_EQ(parsed.constantsInOrder, "evo a b ");
  EXPECT_EQ(parsed.predicatesInOrder, "p/1 q/1 ");
}

TEST(Parser, PropositionalUntilAnAtomHasArguments) {
  // The comparison 1 < 2 has arguments but is a built-in, so it does not end the propositional
  // state.
  EXPECT_TRUE(parse("p :- not q. :- 1 < 2.").propositional);
  Parsed parsed = parse("p(1) :- -q(a).");
  EXPECT_FALSE(parsed.propositional);
  // The complement is entered under its own name: -q appears without a plain q.
  EXPECT_EQ(parsed.predicatesInOrder, "p/1 -q/1 ");
}

// Default reductions run before an error is detected. After "q" the parser
// reduces by its default, term -> name, so "q" is interned as a constant
// when "r" shows the statement is wrong; after "q(b)" the atom is complete
// and "q" is entered as a predicate.
TEST(Parser, ReductionsBeforeAnErrorStayInTheModel) {
  Parsed parsed = parse("x.\np(a) :- q r.");
  EXPECT_EQ(parsed.programs, "{x.}");
  EXPECT_EQ(parsed.messages, "test.lp: line 2: parse error at \"r\".\n");
  // The head p(a) was complete and is entered, while q never became an atom and is missing here.
  EXPECT_EQ(parsed.predicatesInOrder, "x/0 p/1 ");
  EXPECT_EQ(parsed.constantsInOrder, "evo a q ");

  // Here q(b) is complete before "r" is read, so q is a predicate and only b a constant, the
  // reverse of the case above.
  parsed = parse("p :- q(b) r.");
  EXPECT_EQ(parsed.predicatesInOrder, "p/0 q/1 ");
  EXPECT_EQ(parsed.constantsInOrder, "evo b ");

  // The atom never closes, so p is not entered at all. Its arguments a and b already are, but not
  // c, the token at which the error shows.
  parsed = parse("p(a, b c).");
  EXPECT_EQ(parsed.constantsInOrder, "evo a b ");
  EXPECT_EQ(parsed.predicatesInOrder, "");
}

// The statement cut short by the parse error leaves nothing behind: the next
// input numbers its variables from 0.
TEST(Parser, VariablesOfACutStatementDoNotCarryOverToTheNextInput) {
  Model model;
  registerBuiltins(model);
  // One capture spans both inputs, so the single expected message also shows that the second was
  // read without complaint.
  testing::internal::CaptureStderr();
  parseText(model, "p(X) :- q(X");
  parseText(model, "r(Y) :- s(Y).");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "test.lp: line 1: parse error at end of input.\n");
  // Even the cut input opened a program. The check must stop the test on failure, since the next
  // line indexes the second program.
  ASSERT_EQ(model.updateSequence.programs.size(), 2u);
  // Had X still been counted, Y would be written as X1.
  EXPECT_EQ(programText(model, 1), "r(X0) :- s(X0).");
}

// The conflict stops the input where it is read: nothing after it is read
// or reported, and the run must end with status 1.
TEST(Parser, ArityConflictStopsTheInput) {
  Model model;
  testing::internal::CaptureStderr();
  Diagnostics diagnostics;
  // The later statements use r with one and then three arguments. Only the message about p may
  // appear, which shows that they were not reached.
  Outcome failure = parseText(model, diagnostics, "p(a). p(a,b). q :- r(X). ! r(a,b,c).");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "test.lp: line 1: p, first used with arity 1 (test.lp: line 1), now seen with arity 2.\n");
  // Must be an ASSERT: the lines below dereference the optional.
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->status, 1);
  EXPECT_EQ(failure->ending, Ending::AtOnce);
  EXPECT_EQ(programText(model, 0), "p(a).");
  // The conflict is handed back as a failure and not added to the count, although its message is
  // written.
  EXPECT_EQ(diagnostics.errorCount, 0u);
}

TEST(Parser, BuiltinsNeedTheTarnType) {
  for (EvaluatorType type : {EvaluatorType::Brook, EvaluatorType::Unknown}) {
    Parsed parsed = parse("a.\np(X) :- q(X),\n X < 3.\n:- #int(Y).\nb.", type);
    EXPECT_EQ(parsed.programs, "{a.\nb.}");
    EXPECT_EQ(parsed.messages,
              "test.lp: line 3: built-in predicate < needs the evaluation program type tarn.\n"
              "test.lp: line 4: built-in predicate #int needs the evaluation program type tarn.\n");
    EXPECT_EQ(parsed.errors, 2u);
  }
}

TEST(Diagnostics, NameTheInputAndTheLine) {
  Diagnostics diagnostics;
  diagnostics.fileName = "rules.lp";
  diagnostics.line = 7;
  testing::internal::CaptureStderr();
  // The calls run through the four combinations of file name and reporting program. With a program
  // set, the position moves into parentheses behind it. The final dot and line end are added by
  // the function, not passed in.
  reportInputError(diagnostics, "Rule is not safe");
  diagnostics.reportingProgram = "./evo";
  reportInputError(diagnostics, "Rule is not safe");
  diagnostics.fileName.clear();
  reportInputError(diagnostics, "parse error");
  diagnostics.reportingProgram.reset();
  diagnostics.line = 2;
  reportInputError(diagnostics, "parse error");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rules.lp: line 7: Rule is not safe.\n"
            "./evo (rules.lp: line 7): Rule is not safe.\n"
            "./evo (line 7): parse error.\n"
            "line 2: parse error.\n");
  // Writing a message does not count it.
  EXPECT_EQ(diagnostics.errorCount, 0u);
}

// A control byte in a file's name or in the input's text reaches the
// terminal escaped; other bytes (UTF-8 names) stay as they are.
TEST(Diagnostics, ShowControlBytesEscaped) {
  Diagnostics diagnostics;
  // The length counts bytes, so the accented letter takes two of the 12.
  diagnostics.fileName = std::string("a\nb\x1b[1m\xc3\xa9.lp", 12);
  diagnostics.line = 3;
  testing::internal::CaptureStderr();
  // The explicit length is needed because the text holds a zero byte: built from the pointer
  // alone, the string would end after 21 of its 24 bytes. Tab, carriage return and zero are
  // expected as short escapes, 0x7f in hexadecimal.
  reportInputError(diagnostics, std::string("parse error at \"x\ty\ry\0\x7f\"", 24));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "a\\nb\\x1b[1m\xc3\xa9.lp: line 3: parse error at \"x\\ty\\ry\\0\\x7f\".\n");
}
}  // namespace
