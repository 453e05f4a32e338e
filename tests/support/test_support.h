#pragma once
// Shared helpers for the unit tests: a clean process state for each test and
// parsing from a string.
#include <string>
#include <string_view>

// Empties every process-wide table and list and restores default options.
void resetProcessState();
// Parses text as one input named "test.lp" starting at line 1.
void parseText(std::string_view text);
// The rules of update program `program` in the current dialect, one per line.
std::string programText(std::size_t program);
// The input's constraints, one per line.
std::string constraintText();
