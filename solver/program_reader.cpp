/*
 * Reads program text into statements by recursive descent with one token of look-ahead, and cuts
 * Tarn text into runs of plain facts and the statements between them. Each read function starts
 * with current on its first token and leaves it on the token after its last, and all of them share
 * one Reader. An error puts the end of the input in both tokens, so the functions return without
 * checks of their own and readStatements turns the error into a Failure. stripFrame blanks out a
 * dialect's header and trailer in the text itself, so it has to run before that text is read.
 */
#include "solver/program_reader.h"

#include <algorithm>

#include "input/builtin_tokens.h"
#include "input/diagnostics.h"
#include "input/lexer.h"
#include "solver/plain_facts.h"
#include "solver/rule_quote.h"

namespace {
struct Reader {
  explicit Reader(Diagnostics& runDiagnostics) : diagnostics(runDiagnostics) {}

  Diagnostics& diagnostics;  // names the file; its line follows the lexer
  Lexer lexer;
  Token current;
  // A minus may start a number or an atom, and a name an atom or a comparison; only the token
  // after it tells which.
  Token next;  // one token of look-ahead beyond current
  unsigned currentTokenLine = 1;
  // The lexer is one token ahead of current, so each token keeps its own line number.
  unsigned nextTokenLine = 1;
  const DialectText* dialect = &dialectText(Dialect::Tarn);
  // After the first error the reader sees only the end of the input, so
  // every rule being read ends at once and nothing more is reported.
  bool failed = false;
};

void stop(Reader& reader) {
  reader.failed = true;
  reader.current = Token{TokenKind::EndOfInput, {}};
  reader.next = Token{TokenKind::EndOfInput, {}};
}

// Messages name the line of the reader's current token.
void fail(Reader& reader, const std::string& message) {
  if (reader.failed) return;
  // The lexer has left the line of the look-ahead token here, which may be further down.
  reader.diagnostics.line = reader.currentTokenLine;
  reportInputError(reader.diagnostics, message + quotedRule(reader.diagnostics.fileName, reader.diagnostics.line));
  stop(reader);
}

void lookAhead(Reader& reader) {
  reader.next = nextToken(reader.lexer, reader.diagnostics);
  reader.nextTokenLine = reader.diagnostics.line;
  if (reader.next.kind == TokenKind::Error) stop(reader);  // the lexer has reported it
}

void advance(Reader& reader) {
  if (reader.failed) return;
  reader.current = std::move(reader.next);
  // Must come before lookAhead, which overwrites nextTokenLine.
  reader.currentTokenLine = reader.nextTokenLine;
  lookAhead(reader);
}

bool at(const Reader& reader, TokenKind kind) { return reader.current.kind == kind; }

void expect(Reader& reader, TokenKind kind) {
  if (!at(reader, kind)) fail(reader, "parse error");
  advance(reader);
}

bool startsUpperCase(std::string_view text) { return !text.empty() && text[0] >= 'A' && text[0] <= 'Z'; }

SolverTerm readTerm(Reader& reader) {
  SolverTerm term;
  switch (reader.current.kind) {
    case TokenKind::Ident:
      term.kind = startsUpperCase(reader.current.text) ? SolverTermKind::Variable : SolverTermKind::Name;
      term.text = reader.current.text;
      break;
    case TokenKind::V:
      // The token v also separates head atoms; where a term is due it is a plain name.
      term.text = "v";
      break;
    case TokenKind::Number:
      term.kind = SolverTermKind::Integer;
      term.text = reader.current.text;
      break;
    case TokenKind::Anon:
      term.kind = SolverTermKind::Anonymous;
      term.text = "_";
      break;
    case TokenKind::Minus:
      // Checked before the minus is passed: "-3" becomes one integer term, and a minus before
      // anything else is no term.
      if (reader.next.kind != TokenKind::Number) fail(reader, "parse error");
      advance(reader);
      term.kind = SolverTermKind::Integer;
      term.text = "-" + std::string(reader.current.text);
      break;
    default:
      fail(reader, "parse error");
  }
  advance(reader);
  return term;
}

std::vector<SolverTerm> readArguments(Reader& reader, std::size_t expected) {
  expect(reader, TokenKind::LParen);
  std::vector<SolverTerm> terms{readTerm(reader)};
  while (at(reader, TokenKind::Comma)) {
    advance(reader);
    terms.push_back(readTerm(reader));
  }
  expect(reader, TokenKind::RParen);
  // An expected count of 0 stands for any number of arguments; readAtom passes it.
  if (expected != 0 && terms.size() != expected) fail(reader, "wrong number of arguments of a built-in predicate");
  return terms;
}

SolverAtom readAtom(Reader& reader) {
  SolverAtom atom;
  if (at(reader, TokenKind::Minus)) {
    // In such a dialect readLiteral takes a leading minus as default negation, so one that is left
    // here, in a head or after a negation, is an error.
    if (reader.dialect->minusNegatesByDefault) fail(reader, "parse error");
    atom.classicallyNegated = true;
    advance(reader);
  }
  if (at(reader, TokenKind::Ident)) {
    atom.name = reader.current.text;
  } else if (at(reader, TokenKind::V)) {
    atom.name = "v";
  } else {
    fail(reader, "parse error");
  }
  advance(reader);
  if (at(reader, TokenKind::LParen)) {
    if (reader.dialect->propositional) {
      fail(reader, "brook programs are propositional, but " + atom.name + " has arguments");
    }
    atom.arguments = readArguments(reader, 0);
  }
  return atom;
}

std::optional<Builtin> comparison(TokenKind kind) {
  std::optional<Builtin> builtin = builtinOfToken(kind);
  if (builtin && isComparison(*builtin)) return builtin;
  return std::nullopt;
}

// A built-in written before its parenthesised arguments.
std::optional<Builtin> prefixBuiltin(TokenKind kind) { return builtinOfToken(kind); }

// Tells a built-in written between terms from an ordinary literal: "X < 3" and "-3 < X" start a
// term, "p(X)" and "-p" do not.
bool startsTerm(const Reader& reader) {
  switch (reader.current.kind) {
    case TokenKind::Number:
    case TokenKind::Anon: return true;
    case TokenKind::Minus: return reader.next.kind == TokenKind::Number;
    case TokenKind::Ident:
    case TokenKind::V:
      return comparison(reader.next.kind).has_value() || reader.next.kind == TokenKind::Assign;
    default: return false;
  }
}

SolverLiteral readBuiltin(Reader& reader) {
  if (!reader.dialect->builtins) fail(reader, "brook programs have no built-in predicates");
  SolverLiteral literal;
  std::optional<Builtin> prefix = prefixBuiltin(reader.current.kind);
  if (prefix && reader.next.kind == TokenKind::LParen) {
    advance(reader);
    literal.builtin = prefix;
    literal.terms = readArguments(reader, static_cast<std::size_t>(builtinPredicate(*prefix).arity));
    return literal;
  }
  SolverTerm left = readTerm(reader);
  std::optional<Builtin> compared = comparison(reader.current.kind);
  if (compared) {
    advance(reader);
    literal.builtin = compared;
    literal.terms = {left, readTerm(reader)};
    return literal;
  }
  expect(reader, TokenKind::Assign);
  SolverTerm first = readTerm(reader);
  std::optional<Builtin> operation = builtinOfToken(reader.current.kind);
  if (operation && isArithmetic(*operation)) {
    literal.builtin = operation;
  } else {
    fail(reader, "parse error");
  }
  advance(reader);
  SolverTerm second = readTerm(reader);
  // Puts the result where the prefix form has it, as valuedVariables and builtinText expect:
  // assigning X+Y to Z gives X, Y, Z.
  literal.terms = {first, second, left};  // the assigned term last
  return literal;
}

SolverLiteral readLiteral(Reader& reader) {
  bool builtinStart = prefixBuiltin(reader.current.kind).has_value() && reader.next.kind == TokenKind::LParen;
  // Built-ins are tried before negation, so a negated one is not accepted: in "not X < 3" the X is
  // read as an atom and the rule fails at "<".
  if (builtinStart || startsTerm(reader)) return readBuiltin(reader);
  SolverLiteral literal;
  bool defaultNegation =
      at(reader, TokenKind::Not) || (reader.dialect->minusNegatesByDefault && at(reader, TokenKind::Minus));
  if (defaultNegation) {
    literal.negated = true;
    advance(reader);
  }
  literal.atom = readAtom(reader);
  return literal;
}

// A body may be empty, as in "a :- .".
std::vector<SolverLiteral> readBody(Reader& reader) {
  std::vector<SolverLiteral> body;
  if (at(reader, TokenKind::Dot)) return body;
  body.push_back(readLiteral(reader));
  while (at(reader, TokenKind::Comma)) {
    advance(reader);
    body.push_back(readLiteral(reader));
  }
  return body;
}

SolverStatement readStatement(Reader& reader) {
  SolverStatement statement;
  if (at(reader, TokenKind::If)) {
    advance(reader);
    statement.body = readBody(reader);
    if (statement.body.empty()) fail(reader, "parse error");
  } else {
    statement.head.push_back(readAtom(reader));
    // After an atom, v separates; where an atom is due, readAtom takes it as a name, so "a v v"
    // has the heads a and v.
    while (at(reader, TokenKind::V) || at(reader, TokenKind::Bar)) {
      advance(reader);
      statement.head.push_back(readAtom(reader));
    }
    if (at(reader, TokenKind::If)) {
      advance(reader);
      statement.body = readBody(reader);
    }
  }
  if (!at(reader, TokenKind::Dot)) fail(reader, "parse error");
  statement.line = reader.currentTokenLine;
  advance(reader);
  // Elements of a brook program are separated by commas.
  if (reader.dialect->separator.starts_with(",") && at(reader, TokenKind::Comma)) advance(reader);
  return statement;
}
}  // namespace

Outcome stripFrame(std::string& text, Dialect dialect, Diagnostics& diagnostics) {
  const DialectText& frame = dialectText(dialect);
  if (frame.header.empty()) return std::nullopt;
  // brook's header is two lines, its trailer one.
  const std::string_view header = frame.header.substr(0, frame.header.size() - 1);
  const std::string_view opening = header.substr(0, header.find('\n'));
  const std::string_view list = header.substr(opening.size() + 1);
  const std::string_view closing = frame.trailer.substr(0, frame.trailer.size() - 1);
  auto lineEnd = [&text](std::size_t from) {
    std::size_t end = text.find('\n', from);
    return end == std::string::npos ? text.size() : end;
  };
  auto fail = [&diagnostics](unsigned line, const std::string& what) -> Outcome {
    diagnostics.line = line;
    reportInputError(diagnostics, std::string("not a brook program: ") + what);
    return Failure{1, ""};
  };
  std::size_t first = lineEnd(0);
  if (text.compare(0, first, opening) != 0) return fail(1, "it must begin with \"" + std::string(opening) + "\"");
  std::size_t secondEnd = first < text.size() ? lineEnd(first + 1) : text.size();
  // The size test comes first: in a text of one line, first + 1 lies beyond its end and compare
  // would throw.
  if (first >= text.size() || text.compare(first + 1, secondEnd - first - 1, list) != 0) {
    return fail(2, "its second line must be \"" + std::string(list) + "\"");
  }
  // The last occurrence counts, and only blanks and line ends may follow it, so the same
  // characters earlier in the program are not taken for the trailer.
  std::size_t trailer = text.rfind(closing);
  if (trailer == std::string::npos ||
      text.find_first_not_of(" \t\r\n", trailer + closing.size()) != std::string::npos) {
    return fail(static_cast<unsigned>(std::count(text.begin(), text.end(), '\n')) + 1,
                "it must end with \"" + std::string(closing) + "\"");
  }
  for (std::size_t i = 0; i < secondEnd; ++i) {
    if (text[i] != '\n') text[i] = ' ';
  }
  for (std::size_t i = trailer; i < trailer + closing.size(); ++i) text[i] = ' ';
  return std::nullopt;
}

namespace {
// The statements of text, whose first line is firstLine of the file.
Outcome readStatements(std::string_view text, unsigned firstLine, Dialect dialect, Diagnostics& diagnostics,
                       std::vector<SolverStatement>& statements) {
  Reader reader(diagnostics);
  reader.dialect = &dialectText(dialect);
  // The lexer counts on from here, so messages name lines of the file even when text is only a
  // part of it.
  diagnostics.line = firstLine;
  startLexerOnText(reader.lexer, text);
  // This first call fills next only; advance then moves it to current and reads a second token.
  lookAhead(reader);
  advance(reader);
  while (!at(reader, TokenKind::EndOfInput)) {
    SolverStatement statement = readStatement(reader);
    if (!reader.failed) statements.push_back(std::move(statement));
  }
  if (reader.failed) return Failure{1, ""};
  return std::nullopt;
}
}  // namespace

Outcome readSolverProgram(const std::string& text, Dialect dialect, Diagnostics& diagnostics,
                          std::vector<SolverStatement>& statements) {
  return readStatements(text, 1, dialect, diagnostics, statements);
}

// The lines between runs of plain facts are read as statements where the
// runs begin. They end at the end of a statement, so the tokens, lines and
// messages are those of reading the whole text.
Outcome readSolverPieces(const std::string& text, Dialect dialect, Diagnostics& diagnostics,
                         std::vector<ProgramPiece>& pieces) {
  if (dialect != Dialect::Tarn) {
    pieces.emplace_back();
    return readSolverProgram(text, dialect, diagnostics, pieces.back().statements);
  }
  const std::string_view all = text;
  std::size_t statementsStart = 0;  // of the lines since the last plain fact
  unsigned statementsLine = 1;
  StatementEnds ends;
  unsigned line = 1;
  for (std::size_t at = 0; at < all.size(); ++line) {
    std::size_t end = all.find('\n', at);
    if (end == std::string_view::npos) break;  // a last line without its end is read as statements
    std::string_view content = all.substr(at, end - at);
    if (mayFollow(ends) && isPlainFact(content)) {
      // The lines waiting since the last fact are read first, so pieces and error messages keep
      // the order of the text.
      if (statementsStart < at) {
        pieces.emplace_back();
        if (Outcome failure = readStatements(all.substr(statementsStart, at - statementsStart), statementsLine, dialect,
                                             diagnostics, pieces.back().statements)) {
          return failure;
        }
      }
      // Taken after the emplace_back above, which may move the pieces.
      ProgramPiece* last = pieces.empty() ? nullptr : &pieces.back();
      // Adjacent facts are joined by comparing addresses: the run grows only if it ends where this
      // line starts. The facts are views into text, so text must outlive the pieces.
      if (last != nullptr && !last->facts.empty() && last->facts.data() + last->facts.size() == all.data() + at) {
        last->facts = std::string_view(last->facts.data(), last->facts.size() + content.size() + 1);
      } else {
        pieces.emplace_back();
        pieces.back().facts = all.substr(at, end + 1 - at);
        pieces.back().firstLine = line;
      }
      statementsStart = end + 1;
      statementsLine = line + 1;
    } else {
      // A plain fact needs no such note: it is taken only when ended is true, and it ends with a
      // dot itself.
      noteLine(ends, content);
    }
    at = end + 1;
  }
  // Also takes in a last line without a line end; when the text closes with a plain fact and its
  // line end, nothing remains and no piece is added.
  if (statementsStart < all.size()) {
    pieces.emplace_back();
    return readStatements(all.substr(statementsStart), statementsLine, dialect, diagnostics, pieces.back().statements);
  }
  return std::nullopt;
}
