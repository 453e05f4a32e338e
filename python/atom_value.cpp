/*
 * Turns the printed line of an answer set into atom values, and such values back into text. An
 * argument becomes a number only when printing that number gives the same characters again, so
 * reading and then writing keeps each argument's spelling.
 */
#include "atom_value.h"

#include <charconv>

#include "model/atom_scan.h"

namespace {
AtomArgument argumentValue(std::string_view text) {
  std::int64_t number = 0;
  const char* end = text.data() + text.size();
  // Only the plain decimal form evo prints is a number: "007" or "+1" stay
  // as they were written.
  const bool plain = !text.empty() && (text.size() == 1 || (text[0] != '0' && !text.starts_with("-0")));
  auto [stop, error] = std::from_chars(text.data(), end, number);
  // The whole text must be consumed and fit 64 bits: "12" gives 12, while "12a" stops early and
  // "9223372036854775808" is out of range, so both stay text.
  if (plain && error == std::errc() && stop == end) return number;
  return std::string(text);
}

void appendArgument(std::string& text, const AtomArgument& argument) {
  if (const auto* number = std::get_if<std::int64_t>(&argument)) {
    text += std::to_string(*number);
  } else {
    text += std::get<std::string>(argument);
  }
}
}  // namespace

std::vector<AtomValue> atomsOfAnswerSet(std::string_view line) {
  std::vector<AtomValue> atoms;
  ScannedAtom scanned;
  for (std::size_t at = 0; nextAtom(line, at, scanned);) {
    AtomValue& atom = atoms.emplace_back();
    std::string_view name = scanned.name;
    atom.negated = name.starts_with('-');
    // The minus lives only in the flag, from which atomText puts it back; left in the name it
    // would be printed twice.
    if (atom.negated) name.remove_prefix(1);
    atom.name = name;
    for (std::string_view argument : scanned.arguments) atom.arguments.push_back(argumentValue(argument));
  }
  return atoms;
}

std::string atomText(const AtomValue& atom) {
  std::string text = atom.negated ? "-" : "";
  text += atom.name;
  // Without arguments there are no parentheses: "a", not "a()".
  if (atom.arguments.empty()) return text;
  text += '(';
  for (std::size_t i = 0; i < atom.arguments.size(); ++i) {
    if (i > 0) text += ',';
    appendArgument(text, atom.arguments[i]);
  }
  text += ')';
  return text;
}

std::string answerSetText(const std::vector<AtomValue>& atoms) {
  std::string text = "{";
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (i > 0) text += ", ";
    text += atomText(atoms[i]);
  }
  text += '}';
  return text;
}
