#include "input/lexer.h"

#include <array>
#include <cstring>

#include "input/diagnostics.h"

namespace {
constexpr int endOfInput = -1;

// Reads one more block; false at the end of the input.
bool fill(Lexer& lexer) {
  if (lexer.source.fd < 0) return false;
  if (lexer.start > 0 && lexer.start >= lexer.buffer.size() / 2) {
    std::memmove(lexer.buffer.data(), lexer.buffer.data() + lexer.start, lexer.end - lexer.start);
    lexer.end -= lexer.start;
    lexer.start = 0;
  }
  // A block more only when less than half of one is free: topping the
  // buffer up to a whole free block would double what it holds.
  const std::size_t block = blockBytes(lexer.source);
  if (lexer.buffer.size() - lexer.end < block / 2) lexer.buffer.resize(lexer.end + block);
  const std::size_t got =
      readBytes(lexer.source, lexer.buffer.data() + lexer.end, lexer.buffer.size() - lexer.end, lexer.failure);
  lexer.end += got;
  return got > 0;
}

// The byte at offset from the current position, or endOfInput.
int peek(Lexer& lexer, std::size_t offset) {
  while (lexer.start + offset >= lexer.end) {
    if (!fill(lexer)) return endOfInput;
  }
  return static_cast<unsigned char>(lexer.buffer[lexer.start + offset]);
}

// The length of the text from the current position that starts with the
// first `length` bytes and goes on over every byte that matches: a scan over
// the buffered bytes, filled up only at their end.
template <typename Matches>
std::size_t extend(Lexer& lexer, std::size_t length, Matches matches) {
  while (true) {
    const char* bytes = lexer.buffer.data() + lexer.start;
    const std::size_t buffered = lexer.end - lexer.start;
    while (length < buffered && matches(static_cast<unsigned char>(bytes[length]))) ++length;
    if (length < buffered || !fill(lexer)) return length;
  }
}

// Passes over every byte from the current position that matches, without
// keeping them: a comment or a run of blanks needs no room in the buffer.
template <typename Matches>
void skip(Lexer& lexer, Matches matches) {
  while (true) {
    const char* bytes = lexer.buffer.data();
    while (lexer.start < lexer.end && matches(static_cast<unsigned char>(bytes[lexer.start]))) ++lexer.start;
    if (lexer.start < lexer.end || !fill(lexer)) return;
  }
}

// Consumes the next length bytes as the current token's text.
void consume(Lexer& lexer, std::size_t length) {
  lexer.tokenStart = lexer.start;
  lexer.tokenLength = length;
  lexer.start += length;
}

std::string_view take(Lexer& lexer, std::size_t length) {
  std::string_view text(lexer.buffer.data() + lexer.start, length);
  consume(lexer, length);
  return text;
}

Token simple(Lexer& lexer, TokenKind kind, std::size_t length) {
  consume(lexer, length);
  return Token{kind, {}};
}

// The paths of errors and rare tokens stay out of line, so that the
// frame of nextToken stays small for the common tokens.
[[gnu::noinline, gnu::cold]] Token lexicalError(Diagnostics& diagnostics, std::string_view message) {
  reportCountedError(diagnostics, message);
  return Token{TokenKind::Error, {}};
}

constexpr bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

constexpr std::array<bool, 256> nameCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = isLetter(c) || isDigit(c) || c == '_';
  return table;
}();
bool isNameCharacter(int c) { return c >= 0 && nameCharacters[static_cast<std::size_t>(c)]; }

bool follows(Lexer& lexer, std::size_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (peek(lexer, offset + i) != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

[[gnu::noinline, gnu::cold]] Token strayByte(Lexer& lexer, Diagnostics& diagnostics, int c) {
  consume(lexer, 1);
  std::string message = "syntax error (";
  message += static_cast<char>(c);  // the report shows a control byte escaped
  message += ")";
  return lexicalError(diagnostics, message);
}

Token identifier(Lexer& lexer) {
  std::size_t length = extend(lexer, 1, [](unsigned char c) { return nameCharacters[c]; });
  std::string_view text = take(lexer, length);
  if (text == "v") return Token{TokenKind::V, {}};
  if (text == "not" || text == "non") return Token{TokenKind::Not, {}};
  return Token{TokenKind::Ident, text};
}

[[gnu::noinline, gnu::cold]] Token lineEndInString(Lexer& lexer, Diagnostics& diagnostics, std::size_t length) {
  consume(lexer, length);
  return lexicalError(diagnostics, "line end in a quoted string");
}

// A backslash escapes the byte after it (\", \\, \n): the text keeps it
// as written, as clingo prints it. A string ends on its line.
[[gnu::noinline]] Token quotedString(Lexer& lexer, Diagnostics& diagnostics) {
  std::size_t length = 1;
  while (true) {
    length = extend(lexer, length, [](unsigned char c) { return c != '"' && c != '\\' && c != '\n'; });
    const int c = peek(lexer, length);
    if (c != '\\') break;
    const int escaped = peek(lexer, length + 1);
    if (escaped == endOfInput) return strayByte(lexer, diagnostics, '"');
    if (escaped == '\n') {
      ++length;
      break;
    }
    length += 2;
  }
  const int closing = peek(lexer, length);
  if (closing == '\n') return lineEndInString(lexer, diagnostics, length);
  // An empty string is no token, nor one without its closing quote: the
  // first quote is a stray byte.
  if (length > 1 && closing == '"') return Token{TokenKind::Ident, take(lexer, length + 1)};
  return strayByte(lexer, diagnostics, '"');
}

// "%*" to the "*%" that closes it, counting line ends; comments nest, as in
// clingo. One not closed is an error on the line where it opens.
[[gnu::noinline]] bool blockComment(Lexer& lexer, Diagnostics& diagnostics) {
  const unsigned opened = diagnostics.line;
  lexer.start += 2;
  unsigned depth = 1;
  while (depth > 0) {
    skip(lexer, [](unsigned char c) { return c != '*' && c != '%' && c != '\n'; });
    const int c = peek(lexer, 0);
    if (c == endOfInput) {
      const unsigned reached = diagnostics.line;
      diagnostics.line = opened;
      reportCountedError(diagnostics, "block comment not closed");
      diagnostics.line = reached;
      return false;
    }
    const int after = peek(lexer, 1);
    if (c == '\n') {
      ++diagnostics.line;
      lexer.start += 1;
    } else if (c == '*' && after == '%') {
      --depth;
      lexer.start += 2;
    } else if (c == '%' && after == '*') {
      ++depth;
      lexer.start += 2;
    } else {
      lexer.start += 1;
    }
  }
  return true;
}

[[gnu::noinline]] Token underscore(Lexer& lexer, Diagnostics& diagnostics) {
  if (!isLetter(peek(lexer, 1))) return simple(lexer, TokenKind::Anon, 1);
  std::size_t length = 2;
  while (true) {
    int c = peek(lexer, length);
    if (!isNameCharacter(c) && c != ',') break;
    ++length;
  }
  consume(lexer, length);
  return lexicalError(diagnostics, "identifier starts with an underscore");
}

[[gnu::noinline, gnu::cold]] Token numberTooLong(Diagnostics& diagnostics, std::string_view digits) {
  return lexicalError(diagnostics, "numeric constant " + std::string(digits) + " is too long");
}

Token number(Lexer& lexer, Diagnostics& diagnostics) {
  std::size_t length = extend(lexer, 1, [](unsigned char c) { return isDigit(c); });
  std::string_view digits = take(lexer, length);
  if (digits.size() > 9) return numberTooLong(diagnostics, digits);
  return Token{TokenKind::Number, digits};
}
}  // namespace

std::string lastTokenDescription(const Lexer& lexer) {
  if (lexer.tokenLength == 0) return "end of input";
  constexpr std::size_t shown = 32;
  std::string_view text(lexer.buffer.data() + lexer.tokenStart, lexer.tokenLength);
  std::string description = "\"";
  description += text.substr(0, shown);  // the report shows control bytes escaped
  if (text.size() > shown) description += "...";
  return description + "\"";
}

void startLexer(Lexer& lexer, int fd, std::string_view inputLabel) {
  lexer.source = streamSource(fd, inputLabel);
  lexer.buffer.clear();
  lexer.start = 0;
  lexer.end = 0;
  lexer.tokenLength = 0;
  lexer.failure.reset();
}

void startLexerOnPart(Lexer& lexer, int fd, uint64_t start, uint64_t end, bool readAhead,
                      std::string_view inputLabel) {
  startLexer(lexer, fd, inputLabel);
  lexer.source = partSource(fd, start, end, readAhead, inputLabel);
}

void startLexerOnText(Lexer& lexer, std::string_view text) {
  lexer.source = ByteSource{};
  lexer.source.label = "text";
  lexer.buffer.assign(text.begin(), text.end());
  lexer.start = 0;
  lexer.end = text.size();
  lexer.tokenLength = 0;
  lexer.failure.reset();
}

namespace {
// Passes over blanks and line ends, counting the line ends: most tokens
// follow one, so a plain loop here spares the dispatch below.
void skipBlanks(Lexer& lexer, Diagnostics& diagnostics) {
  while (true) {
    const char* bytes = lexer.buffer.data();
    std::size_t at = lexer.start;
    const std::size_t end = lexer.end;
    while (at < end) {
      const char c = bytes[at];
      if (c == ' ' || c == '\t') {
        ++at;
      } else if (c == '\n') {
        ++at;
        ++diagnostics.line;
      } else {
        break;
      }
    }
    lexer.start = at;
    if (at < end || !fill(lexer)) return;
  }
}
}  // namespace

Token nextToken(Lexer& lexer, Diagnostics& diagnostics) {
  while (true) {
    skipBlanks(lexer, diagnostics);
    int c = peek(lexer, 0);
    // Names are the most common tokens: tested before the dispatch.
    if (isLetter(c)) return identifier(lexer);
    switch (c) {
      case endOfInput:
        lexer.tokenLength = 0;
        return Token{TokenKind::EndOfInput, {}};
      case '\n':
        ++lexer.start;
        ++diagnostics.line;
        continue;
      case '\r':
        if (peek(lexer, 1) != '\n') return strayByte(lexer, diagnostics, c);
        lexer.start += 2;
        ++diagnostics.line;
        continue;
      case ' ':
      case '\t':
        skip(lexer, [](unsigned char next) { return next == ' ' || next == '\t'; });
        continue;
      case '%':
        if (peek(lexer, 1) == '*') {
          if (!blockComment(lexer, diagnostics)) {
            lexer.tokenLength = 0;
            return Token{TokenKind::Error, {}};
          }
          continue;
        }
        skip(lexer, [](unsigned char next) { return next != '\n'; });
        continue;
      case ',': return simple(lexer, TokenKind::Comma, 1);
      case '.': return peek(lexer, 1) == '.' ? simple(lexer, TokenKind::DotDot, 2) : simple(lexer, TokenKind::Dot, 1);
      case ':': return peek(lexer, 1) == '-' ? simple(lexer, TokenKind::If, 2) : simple(lexer, TokenKind::Colon, 1);
      case ';': return simple(lexer, TokenKind::Semicolon, 1);
      case '-':
      case '~': return simple(lexer, TokenKind::Minus, 1);
      case '!': return peek(lexer, 1) == '=' ? simple(lexer, TokenKind::Ne, 2) : simple(lexer, TokenKind::Bang, 1);
      case '+': return simple(lexer, TokenKind::Plus, 1);
      case '*': return simple(lexer, TokenKind::Times, 1);
      case '/': return simple(lexer, TokenKind::Slash, 1);
      case '=': return peek(lexer, 1) == '=' ? simple(lexer, TokenKind::Eq, 2) : simple(lexer, TokenKind::Assign, 1);
      case '|': return simple(lexer, TokenKind::Bar, 1);
      case '(': return simple(lexer, TokenKind::LParen, 1);
      case ')': return simple(lexer, TokenKind::RParen, 1);
      case '[': return simple(lexer, TokenKind::LBracket, 1);
      case ']': return simple(lexer, TokenKind::RBracket, 1);
      case '{': return simple(lexer, TokenKind::LBrace, 1);
      case '}': return simple(lexer, TokenKind::RBrace, 1);
      case '<':
        switch (peek(lexer, 1)) {
          case '-': return simple(lexer, TokenKind::If, 2);
          case '>': return simple(lexer, TokenKind::Ne, 2);
          case '=': return simple(lexer, TokenKind::Le, 2);
          default: return simple(lexer, TokenKind::Lt, 1);
        }
      case '>': return peek(lexer, 1) == '=' ? simple(lexer, TokenKind::Ge, 2) : simple(lexer, TokenKind::Gt, 1);
      case '#':
        if (follows(lexer, 1, "int")) return simple(lexer, TokenKind::Int, 4);
        if (follows(lexer, 1, "succ")) return simple(lexer, TokenKind::Succ, 5);
        if (follows(lexer, 1, "const")) return simple(lexer, TokenKind::Const, 6);
        return strayByte(lexer, diagnostics, c);
      case '_': return underscore(lexer, diagnostics);
      case '"': return quotedString(lexer, diagnostics);
      default:
        if (isLetter(c)) return identifier(lexer);
        if (isDigit(c)) return number(lexer, diagnostics);
        return strayByte(lexer, diagnostics, c);
    }
  }
}
