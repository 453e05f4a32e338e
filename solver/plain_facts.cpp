/*
 * Tells by a scan of characters, without the lexer, which lines are facts that can be passed on
 * unchanged, and follows the other lines to know whether a statement is still open.
 */
#include "solver/plain_facts.h"

namespace {
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameCharacter(char c) { return isLower(c) || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_'; }

// The length of the name at line[at], 0 when none is there; the words the
// lexer reads as default negation are none.
std::size_t nameLength(std::string_view line, std::size_t at) {
  if (at >= line.size() || !isLower(line[at])) return 0;
  std::size_t end = at + 1;
  while (end < line.size() && isNameCharacter(line[end])) ++end;
  std::string_view name = line.substr(at, end - at);
  return name == "not" || name == "non" ? 0 : end - at;
}

// Longer numbers are a lexical error.
std::size_t numberLength(std::string_view line, std::size_t at) {
  std::size_t end = at;
  while (end < line.size() && isDigit(line[end])) ++end;
  // Gives 0 both for no digit and for ten or more, so the caller needs just one test.
  return end - at <= 9 ? end - at : 0;
}
}  // namespace

bool isPlainFact(std::string_view line) {
  std::size_t at = nameLength(line, 0);
  if (at == 0) return false;
  if (at < line.size() && line[at] == '(') {
    // Starts at '(' and again at each ',', so "p()" and "p(a,)" fail with a length of 0.
    do {
      ++at;
      std::size_t length = nameLength(line, at);
      if (length == 0) length = numberLength(line, at);
      if (length == 0) return false;
      at += length;
    } while (at < line.size() && line[at] == ',');
    if (at >= line.size() || line[at] != ')') return false;
    ++at;
  }
  return at + 1 == line.size() && line[at] == '.';
}

void noteLine(StatementEnds& ends, std::string_view line) {
  // Tested before the comment is cut off, since "%*" starts with the '%' that the cut removes.
  if (line.find('"') != std::string_view::npos || line.find("%*") != std::string_view::npos) ends.quoted = true;
  std::size_t comment = line.find('%');
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  std::size_t last = line.find_last_not_of(" \t\r");
  // A blank or comment-only line leaves ended as it was.
  if (last != std::string_view::npos) ends.ended = line[last] == '.';
}
