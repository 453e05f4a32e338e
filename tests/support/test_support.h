#pragma once
// Shared helpers for the unit tests: parsing from a string into a model the
// test owns, and the text of what it holds.
#include <string>
#include <string_view>

#include "input/diagnostics.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "model/rule_text.h"
#include "rewrite/rewritten_program.h"

// Parses text into model as one input named "test.lp" starting at line 1,
// with diagnostics' count going on from where it stands; what parseInput
// returns.
Outcome parseText(Model& model, Diagnostics& diagnostics, std::string_view text, const InputSettings& settings = {});
// The same with a record of its own, for tests that look only at the model.
Outcome parseText(Model& model, std::string_view text, const InputSettings& settings = {});
// The rules of update program `program`, one per line.
std::string programText(const Model& model, std::size_t program, Dialect dialect = Dialect::Tarn);
// The input's constraints, one per line.
std::string constraintText(const Model& model, Dialect dialect = Dialect::Tarn);
