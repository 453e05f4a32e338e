/*
 * Checks the token stream, the messages and the line count that the lexer produces. describeTokens
 * drains a started lexer into one line of text, which a table of small inputs compares with the
 * expected tokens. A second test lexes one large generated text twice, from a file descriptor and
 * from memory, and expects equal results. The lexer advances the line in the Diagnostics it is
 * given, so each test sets that to 1 first.
 */
#include "input/lexer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "input/diagnostics.h"

namespace {
// Indexed by the numeric value of TokenKind, so the order here must follow the enum's: a kind
// added or moved there needs the same change here, or tokens are printed under wrong names.
const char* const kindNames[] = {"EOF", "COMMA", "DOT", "DOTDOT",      "COLON",    "SEMICOLON", "MINUS",  "BANG",   "PLUS",
                                 "TIMES", "SLASH", "ASSIGN", "BAR",   "V",        "IF",        "LPAREN", "RPAREN", "LBRACKET",
                                 "RBRACKET", "LBRACE", "RBRACE", "EQ",   "NE",        "LT",     "GT",     "LE",
                                 "GE",    "NOT",   "INT",    "SUCC", "CONST",     "ANON",      "IDENT",  "NUMBER", "ERROR"};

// Calls nextToken until EndOfInput, which is not printed itself. Only Ident and Number show their
// text, variables being Ident too, as in IDENT(X). That text is copied before the next token is
// asked for, since a streaming lexer may reuse its buffer.
std::string describeTokens(Lexer& lexer, Diagnostics& diagnostics) {
  std::string text;
  while (true) {
    Token token = nextToken(lexer, diagnostics);
    if (token.kind == TokenKind::EndOfInput) break;
    if (!text.empty()) text += ' ';
    text += kindNames[static_cast<int>(token.kind)];
    if (token.kind == TokenKind::Ident || token.kind == TokenKind::Number) text += "(" + std::string(token.text) + ")";
  }
  return text;
}

struct LexCase {
  // A std::string rather than a C string, so that an input can hold a zero byte, as "a\0b" with
  // length 3 does.
  std::string input;
  std::string tokens;
  std::string messages;  // what reportInputError wrote
  unsigned errors;
  unsigned lines;  // the diagnostics' line at the end, starting from 1
};

class Tokens : public testing::TestWithParam<LexCase> {};

TEST_P(Tokens, FollowLongestMatchThenFirstListed) {
  Diagnostics diagnostics;
  diagnostics.fileName = "t.lp";
  diagnostics.line = 1;
  Lexer lexer;
  startLexerOnText(lexer, GetParam().input);
  testing::internal::CaptureStderr();
  std::string tokens = describeTokens(lexer, diagnostics);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(tokens, GetParam().tokens);
  EXPECT_EQ(messages, GetParam().messages);
  EXPECT_EQ(diagnostics.errorCount, GetParam().errors);
  EXPECT_EQ(diagnostics.line, GetParam().lines);
}

// The longest match wins, so "nota" is one name, while "#intx" splits into INT and x. Nine digits
// make a number, ten an error. Block comments nest: "%*%**%*%" opens twice and closes twice. A
// quoted string cut by a line end is one error that takes the line end with it, reported for the
// line it started on; lexing resumes on the next line, where the leftover quote opens another
// string. Without a line end, as in "p(\"open", only the quote is the error and open becomes a
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, Tokens,
    testing::Values(
        LexCase{"p(X) :- q(X), not r.",
                "IDENT(p) LPAREN IDENT(X) RPAREN IF IDENT(q) LPAREN IDENT(X) RPAREN COMMA NOT IDENT(r) DOT", "", 0, 1},
        LexCase{"~p -p", "MINUS IDENT(p) MINUS IDENT(p)", "", 0, 1},
        LexCase{"1234567890 123456789", "ERROR NUMBER(123456789)",
                "t.lp: line 1: numeric constant 1234567890 is too long.\n", 1, 1},
        LexCase{"007", "NUMBER(007)", "", 0, 1},
        LexCase{"_foo,bar x", "ERROR IDENT(x)", "t.lp: line 1: identifier starts with an underscore.\n", 1, 1},
        LexCase{"a$b", "IDENT(a) ERROR IDENT(b)", "t.lp: line 1: syntax error ($).\n", 1, 1},
        LexCase{"nota none vote v_a v not non not(", "IDENT(nota) IDENT(none) IDENT(vote) IDENT(v_a) V NOT NOT NOT LPAREN",
                "", 0, 1},
        LexCase{"#intx #succ #in", "INT IDENT(x) SUCC ERROR IDENT(in)", "t.lp: line 1: syntax error (#).\n", 1, 1},
        LexCase{"<= <- -> <> != == = < > >= : :- ! | ; [ ] { } + * / .",
                "LE IF MINUS GT NE NE EQ ASSIGN LT GT GE COLON IF BANG BAR SEMICOLON LBRACKET RBRACKET LBRACE RBRACE "
                "PLUS TIMES SLASH DOT",
                "", 0, 1},
        LexCase{"_1 _ x __x", "ANON NUMBER(1) ANON IDENT(x) ANON ERROR",
                "t.lp: line 1: identifier starts with an underscore.\n", 1, 1},
        LexCase{"a % comment \"not a string\"\nb % last line", "IDENT(a) IDENT(b)", "", 0, 2},
        LexCase{"a\r\nb\nc\r\n", "IDENT(a) IDENT(b) IDENT(c)", "", 0, 4},
        LexCase{"a\rb", "IDENT(a) ERROR IDENT(b)", "t.lp: line 1: syntax error (\\r).\n", 1, 1},
        LexCase{"\"two\nlines\" x\ny", "ERROR IDENT(lines) ERROR IDENT(y)",
                "t.lp: line 1: line end in a quoted string.\nt.lp: line 2: line end in a quoted string.\n", 2, 3},
        LexCase{"\"a\\\"b\" \"c\\\\\" \"\\n\"", "IDENT(\"a\\\"b\") IDENT(\"c\\\\\") IDENT(\"\\n\")", "", 0, 1},
        LexCase{"\"a\\\nb\"", "ERROR IDENT(b) ERROR", "t.lp: line 1: line end in a quoted string.\n"
                "t.lp: line 2: syntax error (\").\n", 2, 2},
        LexCase{"a %* x\ny *% b %*%**%*%\nc", "IDENT(a) IDENT(b) IDENT(c)", "", 0, 3},
        LexCase{"\"a%b\" \"A, b\"", "IDENT(\"a%b\") IDENT(\"A, b\")", "", 0, 1},
        LexCase{"\"\" x", "ERROR ERROR IDENT(x)", "t.lp: line 1: syntax error (\").\nt.lp: line 1: syntax error (\").\n", 2, 1},
        LexCase{"p(\"open\n", "IDENT(p) LPAREN ERROR", "t.lp: line 1: line end in a quoted string.\n", 1, 2},
        LexCase{"p(\"open", "IDENT(p) LPAREN ERROR IDENT(open)", "t.lp: line 1: syntax error (\").\n", 1, 1},
        LexCase{std::string("a\0b", 3), "IDENT(a) ERROR IDENT(b)", "t.lp: line 1: syntax error (\\0).\n", 1, 1},
        LexCase{"\x0b\x0c\xc3", "ERROR ERROR ERROR",
                "t.lp: line 1: syntax error (\\x0b).\nt.lp: line 1: syntax error (\\x0c).\n"
                "t.lp: line 1: syntax error (\xc3).\n",
                3, 1},
        LexCase{"a\x7f\x1b[2J", "IDENT(a) ERROR ERROR LBRACKET NUMBER(2) IDENT(J)",
                "t.lp: line 1: syntax error (\\x7f).\nt.lp: line 1: syntax error (\\x1b).\n", 2, 1},
        LexCase{"", "", "", 0, 1}));

// A stream longer than the lexer's block gives the same tokens as in memory,
// also for tokens that straddle block boundaries.
TEST(Lexer, ReadsStreamsInBlocks) {
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text += "predicate_" + std::to_string(i) + "(\"s t\", " + std::to_string(i) + ").";
    // Runs of blanks and comments of many lengths, up to a few blocks, so
    // that scans over them meet block ends at many offsets; they take no
    // room in the buffer.
    text += std::string(static_cast<std::size_t>(i % 7), i % 2 == 0 ? ' ' : '\t');
    // Every thousandth line ends in a comment, from 8991 bytes at i = 999 to 179991 at i = 19999.
    // It comes before the line end, so it adds no line.
    if (i % 1000 == 999) text += "% " + std::string(static_cast<std::size_t>(i) * 9, 'c');
    text += "\n";
  }
  // Tokens longer than a block: a quoted string and a name.
  text += "\"" + std::string(90000, 's') + "\" n" + std::string(70000, 'n') + "\n";
  const char* base = std::getenv("TMPDIR");
  std::string path = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/evo-lexer-XXXXXX";
  // mkstemp writes the chosen name over the X's in place, so path holds the real name for unlink
  // later.
  int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Writing left the offset at the end of the file; without going back the lexer would read
  // nothing.
  lseek(fd, 0, SEEK_SET);

  Lexer fromFile;
  Diagnostics streamedDiagnostics;
  streamedDiagnostics.line = 1;
  startLexer(fromFile, fd, "file");
  std::string streamed = describeTokens(fromFile, streamedDiagnostics);
  // The lexer reads from fd while tokens are being asked for, so it may be closed only once
  // describeTokens has returned.
  close(fd);
  unlink(path.c_str());

  Lexer inMemory;
  Diagnostics inMemoryDiagnostics;
  inMemoryDiagnostics.line = 1;
  startLexerOnText(inMemory, text);
  EXPECT_EQ(streamed, describeTokens(inMemory, inMemoryDiagnostics));
  // 20000 generated lines and the one with the long tokens give 20001 line ends, counted from 1.
  EXPECT_EQ(streamedDiagnostics.line, 20002u);
  EXPECT_EQ(inMemoryDiagnostics.line, 20002u);
  // The buffer has to grow for the 90000-byte string but must not grow with the input, which is
  // over 2 MB.
  EXPECT_LT(fromFile.buffer.size(), 256u * 1024u);
}
}  // namespace
