#pragma once
// The lexer: a longest-match scanner over bytes that reads its input in
// blocks, so its buffer grows with the longest token, not with the input.
// When two patterns match the same text, the one listed first wins.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "input/byte_source.h"

struct Diagnostics;

enum class TokenKind {
  EndOfInput,
  Comma,
  Dot,
  DotDot,  // ".." of an interval
  Colon,
  Semicolon,
  Minus,  // classical negation, "-" or "~"
  Bang,
  Plus,
  Times,
  Slash,
  Assign,
  Bar,
  V,
  If,
  LParen,
  RParen,
  LBracket,
  RBracket,
  LBrace,
  RBrace,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  Not,
  Int,
  Succ,
  Const,  // "#const"
  Anon,
  Ident,
  Number,
  Error,
};

// A token's text is a view into the lexer's buffer: it stays valid until
// the next token is asked for, and for a lexer on a text held in memory as
// long as the lexer and its text are unchanged.
struct Token {
  TokenKind kind = TokenKind::EndOfInput;
  std::string_view text;  // for Ident and Number only
};

struct Lexer {
  ByteSource source;  // none once everything is buffered
  std::vector<char> buffer;
  std::size_t start = 0;  // first unread byte
  std::size_t end = 0;    // one past the last buffered byte
  // Where the last token's text lies in the buffer; it stays there until
  // the next token is asked for. Empty at the end of the input.
  std::size_t tokenStart = 0;
  std::size_t tokenLength = 0;
  // Set when the stream could not be read (its message written); the
  // input ends there.
  Outcome failure;
};

// Restarts the lexer on an open file descriptor; buffered text is dropped.
void startLexer(Lexer& lexer, int fd, std::string_view inputLabel);
// Restarts the lexer on the bytes of the file open at fd from offset start
// up to end; the descriptor's own position is neither used nor moved. A
// part read ahead reports no failure to read; any other names its input
// with inputLabel as startLexer does.
void startLexerOnPart(Lexer& lexer, int fd, uint64_t start, uint64_t end, bool readAhead,
                      std::string_view inputLabel = "");
// Restarts the lexer on a text held in memory (for tests and tools).
void startLexerOnText(Lexer& lexer, std::string_view text);
// The next token; counts line ends in the diagnostics' line and reports
// lexical errors there. After a read failure the input ends.
Token nextToken(Lexer& lexer, Diagnostics& diagnostics);
// The last token as a parse error names it: its text in double quotes
// (shortened when long), or "end of input".
std::string lastTokenDescription(const Lexer& lexer);
