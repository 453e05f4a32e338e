#pragma once
// The goal of -FB= and -FC=: a ground atom, checked before anything is read.
#include <string>
#include <string_view>

// A name, optionally with a parenthesised list of names and double-quoted
// strings; a leading "-" and blanks after commas are allowed, variables not.
bool isValidGoal(std::string_view goal);
// The goal as the answer reader prints atoms: read as an atom of the input
// when it is one ("~" as "-", numbers by value, no blanks), else without the
// blanks after its commas outside double quotes.
std::string goalAsPrinted(std::string_view goal);
