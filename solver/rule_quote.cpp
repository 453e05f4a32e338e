/*
 * Reads a file up to the wanted line, trims that line and wraps it for appending to a message.
 */
#include "solver/rule_quote.h"

#include <fstream>

std::string quotedRule(const std::string& file, unsigned line) {
  if (line == 0) return {};
  std::ifstream in(file, std::ios::binary);
  std::string text;
  for (unsigned number = 1; number <= line; ++number) {
    if (!std::getline(in, text)) return {};
  }
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  if (text.ends_with(",")) text.pop_back();  // brook's separator
  constexpr std::size_t shown = 200;
  // Only the quote is cut: 250 characters become the first 200 and "...".
  if (text.size() > shown) text = text.substr(0, shown) + "...";
  return " (rule \"" + text + "\")";
}
