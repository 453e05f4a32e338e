#pragma once
// Shared helpers for the unit tests: a clean process state for each test and
// parsing from a string.
#include <string>
#include <string_view>

#include "input/diagnostics.h"
#include "input/parse_input.h"
#include "model/rule_text.h"

// Empties every process-wide table and list and restores default options.
void resetProcessState();
// Parses text as one input named "test.lp" starting at line 1, with
// diagnostics' count going on from where it stands; what parseInput returns.
Outcome parseText(Diagnostics& diagnostics, std::string_view text, const InputSettings& settings = {});
// The same with a record of its own, for tests that look only at the model.
Outcome parseText(std::string_view text, const InputSettings& settings = {});
// The rules of update program `program`, one per line.
std::string programText(std::size_t program, Dialect dialect = Dialect::Tarn);
// The input's constraints, one per line.
std::string constraintText(Dialect dialect = Dialect::Tarn);
