#include "solver/answer_text.h"

#include <vector>

namespace {
// Splits at blanks outside strings and parentheses.
std::vector<std::string_view> splitTopLevel(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == separator && depth == 0) {
      if (i > start) parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts;
}

std::string originalAtom(std::string_view atom, const SymbolMap& symbols) {
  std::string text;
  if (!atom.empty() && atom[0] == '-') {
    text += '-';
    atom.remove_prefix(1);
  }
  std::size_t open = atom.find('(');
  text += originalSymbol(symbols, std::string(atom.substr(0, open)));
  if (open == std::string_view::npos) return text;
  text += '(';
  std::string_view arguments = atom.substr(open + 1, atom.size() - open - 2);
  bool first = true;
  for (auto argument : splitTopLevel(arguments, ',')) {
    if (!first) text += ',';
    first = false;
    text += originalSymbol(symbols, std::string(argument));
  }
  text += ')';
  return text;
}
}  // namespace

std::string answerSetText(std::string_view modelLine, const SymbolMap& symbols) {
  // Without a string and a mapped name ("_n<k>") only the separators change.
  if (modelLine.find('"') == std::string_view::npos && modelLine.find("_n") == std::string_view::npos) {
    while (!modelLine.empty() && modelLine.front() == ' ') modelLine.remove_prefix(1);
    while (!modelLine.empty() && modelLine.back() == ' ') modelLine.remove_suffix(1);
    std::string text;
    text.reserve(modelLine.size() + modelLine.size() / 8 + 2);
    text += '{';
    for (char c : modelLine) {
      if (c == ' ') {
        text += ", ";
      } else {
        text += c;
      }
    }
    text += '}';
    return text;
  }
  std::string text = "{";
  bool first = true;
  for (auto atom : splitTopLevel(modelLine, ' ')) {
    if (!first) text += ", ";
    first = false;
    text += originalAtom(atom, symbols);
  }
  text += "}";
  return text;
}
