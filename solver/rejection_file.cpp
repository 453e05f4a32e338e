/*
 * Turns the text of a side file into rejection predicates, one line at a time. parseRejectionFile
 * cuts the text at newlines and counts them from 1, parseLine splits a line at its first two
 * blanks, and decimal converts the two numbers. The first bad line ends the reading with its
 * number and message in error; predicates from earlier lines are by then in the caller's vector.
 */
#include "solver/rejection_file.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {
// The whole text must be one number that fits an unsigned: "12" gives 12, while "", "+1", "12x"
// and an overflowing number give nothing.
std::optional<unsigned> decimal(std::string_view text) {
  unsigned value = 0;
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "LEVEL ARITY NAME"; the name may hold blanks (a quoted name does).
std::optional<RejectionPredicate> parseLine(std::string_view line, std::string& message) {
  // In "0 2 rej" the blanks are at 1 and 3, giving level 0, arity 2 and the name "rej". Two blanks
  // in a row leave an empty arity, which decimal refuses.
  std::size_t first = line.find(' ');
  std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos) {
    message = "expected LEVEL ARITY NAME";
    return std::nullopt;
  }
  RejectionPredicate predicate;
  auto level = decimal(line.substr(0, first));
  auto arity = decimal(line.substr(first + 1, second - first - 1));
  if (!level) {
    message = "the level must be a whole number";
  } else if (!arity) {
    message = "the arity must be a whole number";
  } else if (second + 1 == line.size()) {
    message = "the predicate name is missing";
  } else if (line[second + 1] == '-') {
    message = "a rejection predicate name cannot start with -";
  } else {
    predicate.level = *level;
    predicate.arity = *arity;
    predicate.name = line.substr(second + 1);
    return predicate;
  }
  return std::nullopt;
}
}  // namespace

bool parseRejectionFile(const std::string& text, std::vector<RejectionPredicate>& predicates,
                        RejectionFileError& error) {
  std::string_view rest = text;
  unsigned number = 0;
  while (!rest.empty()) {
    ++number;
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // An empty line is skipped after it was counted, so a reported number still matches the file.
    if (line.empty()) continue;
    auto predicate = parseLine(line, error.message);
    if (!predicate) {
      error.line = number;
      return false;
    }
    predicates.push_back(std::move(*predicate));
  }
  return true;
}
