#pragma once
// Parsing one input into the update sequence.
#include <optional>
#include <string>
#include <vector>

#include "input/lexer.h"

struct Model;

// A constant's value given on the command line ("-c=NAME=TERM"): it wins
// over the input's "#const NAME = TERM.".
struct ConstantOverride {
  std::string name;
  std::string value;  // a name, a number or a string, as the input writes it
};

// What the reader must know about the run.
struct InputSettings {
  // Built-in literals are read for the tarn type only; for any other type
  // they are counted errors and their statement is dropped.
  bool builtinsAllowed = true;
  std::vector<ConstantOverride> constantOverrides{};
};

// Where reading an input stands between two statements: before its first
// token, inside the one program of an input without braces, inside a
// "{ ... }" program, or after a program's "}".
enum class InputPosition { Start, InFlatProgram, InBlock, BetweenBlocks };

// Reads tokens to the end of the input or to its first parse error into
// model, reporting at the place diagnostics holds (its line counted on from where
// it stands) and counting errors there. A failure (its lines written) means
// the run must end: an arity conflict, or an input that could not be read.
Outcome parseInput(Lexer& lexer, Model& model, Diagnostics& diagnostics, const InputSettings& settings);
// The same from position on, where the text's start stands within the
// input. When the text's end is not the input's (partial), that end is no
// error between two statements, and reached tells where the text left
// reading; an error or a failure leaves it unset.
Outcome parseInputPart(Lexer& lexer, Model& model, Diagnostics& diagnostics, const InputSettings& settings,
                       InputPosition position, bool partial, std::optional<InputPosition>& reached);
