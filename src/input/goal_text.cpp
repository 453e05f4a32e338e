/*
 * Turns a goal's text into one fixed spelling of an atom, or none. goalAtomText runs a lexer over
 * the text, holding one token at a time, and appends what it accepts to the result, so blanks and
 * comments drop out. A token out of place ends the attempt, and the partly built text is dropped.
 */
#include "input/goal_text.h"

#include "input/diagnostics.h"
#include "input/lexer.h"

namespace {
struct GoalReader {
  Lexer lexer;
  Diagnostics diagnostics;  // withheld: a goal that is no atom is no error here
  Token token;
};

void advance(GoalReader& reader) { reader.token = nextToken(reader.lexer, reader.diagnostics); }

bool at(const GoalReader& reader, TokenKind kind) { return reader.token.kind == kind; }

bool startsUpperCase(std::string_view text) { return !text.empty() && text[0] >= 'A' && text[0] <= 'Z'; }

// Gives "7" for 007 and "0" for a negated 0.
std::string numberText(std::string_view digits, bool negative) {
  long value = 0;  // at most nine digits
  for (char c : digits) value = value * 10 + (c - '0');
  return std::to_string(negative ? -value : value);
}

// One argument: a constant, a string or a number; a variable matches no
// atom of an answer set.
bool appendTerm(GoalReader& reader, std::string& text) {
  if (at(reader, TokenKind::Ident) && !startsUpperCase(reader.token.text)) {
    text += reader.token.text;
  } else if (at(reader, TokenKind::V)) {
    text += 'v';
  } else if (at(reader, TokenKind::Number)) {
    text += numberText(reader.token.text, false);
  } else if (at(reader, TokenKind::Minus)) {
    // A sign is accepted only before a number, so "-a" is no argument.
    advance(reader);
    if (!at(reader, TokenKind::Number)) return false;
    text += numberText(reader.token.text, true);
  } else {
    return false;
  }
  advance(reader);
  return true;
}
}  // namespace

std::optional<std::string> goalAtomText(std::string_view goal) {
  GoalReader reader;
  // Must be set before the first token is read, or a lexical error in the goal would be written
  // out.
  reader.diagnostics.withhold = true;
  startLexerOnText(reader.lexer, goal);
  advance(reader);
  std::string text;
  if (at(reader, TokenKind::Minus)) {
    text += '-';
    advance(reader);
  }
  if (at(reader, TokenKind::Ident)) {
    text += reader.token.text;
  } else if (at(reader, TokenKind::V)) {
    text += 'v';
  } else {
    return std::nullopt;
  }
  advance(reader);
  if (at(reader, TokenKind::LParen)) {
    text += '(';
    advance(reader);
    // At least one argument must follow "(", so "p()" gives none, while "~p(01, b)" gives
    // "-p(1,b)".
    if (!appendTerm(reader, text)) return std::nullopt;
    while (at(reader, TokenKind::Comma)) {
      text += ',';
      advance(reader);
      if (!appendTerm(reader, text)) return std::nullopt;
    }
    if (!at(reader, TokenKind::RParen)) return std::nullopt;
    text += ')';
    advance(reader);
  }
  // Nothing may follow the atom: "p(a)." is refused for its dot.
  if (!at(reader, TokenKind::EndOfInput) || reader.diagnostics.withheld) return std::nullopt;
  return text;
}
