#pragma once
// The values of constants: "#const NAME = TERM." in any input, and
// "-c=NAME=TERM" on the command line over them, put in place of the
// constant's name in every rule and constraint of the sequence, wherever the
// definition stands, as clingo does.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "input/parse_input.h"

struct Model;

// "NAME=TERM" with a name that begins with a lower-case letter and a name,
// a number or a string as the value; none for any other text.
std::optional<ConstantOverride> readConstantOverride(std::string_view text);

// Replaces each defined constant by its value (an override's over the
// input's; a value that is itself a defined constant by that one's value)
// in the rules of the programs from firstProgram on and in the constraints
// from firstConstraint on (a session's update: what was read before it
// stays). Nothing to do, and nothing read, without definitions.
void applyConstants(Model& model, const std::vector<ConstantOverride>& overrides, std::size_t firstProgram = 0,
                    std::size_t firstConstraint = 0);
