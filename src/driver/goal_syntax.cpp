#include "driver/goal_syntax.h"

#include <algorithm>
#include <optional>
#include <string>

#include "input/goal_text.h"

namespace {
bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The goal without the blanks that follow a comma outside double quotes.
std::string withoutBlanksAfterCommas(std::string_view goal) {
  std::string text;
  bool quoted = false;
  for (std::size_t at = 0; at < goal.size(); ++at) {
    char c = goal[at];
    text += c;
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      while (at + 1 < goal.size() && isBlank(goal[at + 1])) ++at;
    }
  }
  return text;
}

// An argument written as a variable (upper-case initial or "_") could never
// match an atom of an answer set.
bool hasVariableArgument(std::string_view goal) {
  std::size_t open = goal.find('(');
  if (open == std::string_view::npos) return false;
  bool quoted = false;
  bool argumentStart = true;
  for (std::size_t at = open + 1; at < goal.size(); ++at) {
    char c = goal[at];
    if (argumentStart && !quoted && ((c >= 'A' && c <= 'Z') || c == '_')) return true;
    argumentStart = false;
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) argumentStart = true;
  }
  return false;
}

// The goal syntax of a plain atom: a name, optionally followed by a
// parenthesised list of names and double-quoted strings.
bool followsGoalSyntax(std::string s) {
  if (s.empty()) return false;
  bool valid = true;
  std::size_t open = s.find('(');
  if (open != std::string::npos) {
    if (open == 0 || s.back() != ')') valid = false;
    std::size_t comma = s.find(',');
    if (comma != std::string::npos) {
      if (comma < open) {
        valid = false;
      } else {
        std::erase(s, ',');
      }
    }
    open = s.find('(');
    std::string head = s.substr(0, open);
    std::string arguments = s.size() >= open + 2 ? s.substr(open + 1, s.size() - open - 2) : std::string();
    std::size_t quote = arguments.find('"');
    while (valid && quote != std::string::npos) {
      std::size_t closing = arguments.find('"', quote + 1);
      if (closing == std::string::npos) {
        valid = false;
      } else {
        arguments.erase(quote, closing - quote + 1);
        quote = arguments.find('"');
      }
    }
    s = head + arguments;
  }
  if (valid) {
    std::erase(s, '_');
    for (char c : s) {
      if (!isAsciiAlnum(c)) return false;
    }
  }
  return valid;
}
}  // namespace

// A goal the input language reads as an atom is valid; any other is judged
// as before, so that no goal valid before is refused.
bool isValidGoal(std::string_view goal) {
  if (goalAtomText(goal)) return true;
  std::string s = withoutBlanksAfterCommas(goal);
  if (s.starts_with("-")) s.erase(0, 1);
  return followsGoalSyntax(s) && !hasVariableArgument(s);
}


std::string goalAsPrinted(std::string_view goal) {
  std::optional<std::string> atom = goalAtomText(goal);
  return atom ? *atom : withoutBlanksAfterCommas(goal);
}
