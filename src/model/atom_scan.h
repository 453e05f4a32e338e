#pragma once
// Reading atoms back from the text of an answer set: the one reader of atom
// text, for evo's answer reader and the bundled solvers' reading of
// clingo's models. A double-quoted string runs to the next double quote
// that no backslash escapes, as in the input language and in clingo's
// text.
#include <string_view>
#include <vector>

struct ScannedAtom {
  std::string_view name;  // with a leading "-"; a quoted name keeps its quotes
  bool hasArguments = false;  // "(" follows the name, even when nothing is inside
  std::vector<std::string_view> arguments;
};

// The next atom of line from at on; false when only separators are left
// (blanks, ",", "{", "}", tabs, vertical tabs, carriage returns and line
// ends). An atom's name runs to the next separator or "("; its argument list
// to the first ")" outside a string, or to the end of the line. at moves
// past the atom.
bool nextAtom(std::string_view line, std::size_t& at, ScannedAtom& atom);

// The arguments of an argument list's inside, separated by commas and
// blanks; a double-quoted argument runs to its closing quote whatever it
// holds.
std::vector<std::string_view> splitArguments(std::string_view inside);
