#pragma once
// An atom of an answer set as a value: its name, its classical negation and
// its arguments, numbers as numbers and everything else (names, strings with
// their quotes, compound terms) as the text evo prints.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using AtomArgument = std::variant<std::int64_t, std::string>;

struct AtomValue {
  std::string name;
  bool negated = false;
  std::vector<AtomArgument> arguments;

  // Numbers before texts, then by name, negation and arguments.
  auto operator<=>(const AtomValue&) const = default;
};

// The atoms of one answer set's line, "{a, -b, p(1,x)}", in its order.
std::vector<AtomValue> atomsOfAnswerSet(std::string_view line);

// As evo prints it: "-p(1,x)".
std::string atomText(const AtomValue& atom);
// As evo prints an answer set: "{a, -b}".
std::string answerSetText(const std::vector<AtomValue>& atoms);
