#pragma once
// A goal of brave or cautious reasoning read as the input language reads an
// atom, so that it names what a program's atom of the same text names.
#include <optional>
#include <string>
#include <string_view>

// The goal as answer sets print its atom: "-" for "-" or "~", numbers by
// value, arguments joined by "," alone, names and strings as written. None
// when the goal is no atom without variables of the input language.
std::optional<std::string> goalAtomText(std::string_view goal);
