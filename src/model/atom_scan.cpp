#include "model/atom_scan.h"

namespace {
bool isSeparator(char c) {
  return c == ' ' || c == ',' || c == '{' || c == '}' || c == '\t' || c == '\v' || c == '\r' || c == '\n';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One past the string that opens at `at`, or the end of text when it is
// not closed. A backslash escapes the byte after it.
std::size_t stringEnd(std::string_view text, std::size_t at) {
  for (++at; at < text.size(); ++at) {
    if (text[at] == '"') return at + 1;
    if (text[at] == '\\') ++at;
  }
  return text.size();
}

// Where the argument list starting at `at` ends: its first ")" outside a
// string, or the end of the line.
std::size_t argumentListEnd(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] != ')') at = line[at] == '"' ? stringEnd(line, at) : at + 1;
  return at;
}

void appendArguments(std::string_view inside, std::vector<std::string_view>& arguments) {
  std::size_t at = 0;
  while (at < inside.size()) {
    if (inside[at] == ',' || isBlank(inside[at])) {
      ++at;
      continue;
    }
    std::size_t start = at;
    if (inside[at] == '"') {
      at = stringEnd(inside, at);
    } else {
      while (at < inside.size() && inside[at] != ',' && !isBlank(inside[at])) ++at;
    }
    arguments.push_back(inside.substr(start, at - start));
  }
}
}  // namespace

std::vector<std::string_view> splitArguments(std::string_view inside) {
  std::vector<std::string_view> arguments;
  appendArguments(inside, arguments);
  return arguments;
}

bool nextAtom(std::string_view line, std::size_t& at, ScannedAtom& atom) {
  while (at < line.size() && isSeparator(line[at])) ++at;
  if (at >= line.size()) return false;
  std::size_t nameEnd = at;
  // A quoted predicate name ("odd name", -"odd name") may hold blanks.
  if (line[nameEnd] == '-') ++nameEnd;
  if (nameEnd < line.size() && line[nameEnd] == '"') nameEnd = stringEnd(line, nameEnd);
  while (nameEnd < line.size() && !isSeparator(line[nameEnd]) && line[nameEnd] != '(') ++nameEnd;
  atom.name = line.substr(at, nameEnd - at);
  atom.arguments.clear();
  at = nameEnd;
  atom.hasArguments = at < line.size() && line[at] == '(';
  if (atom.hasArguments) {
    std::size_t end = argumentListEnd(line, at + 1);
    appendArguments(line.substr(at + 1, end - at - 1), atom.arguments);
    at = end < line.size() ? end + 1 : end;
  }
  return true;
}
