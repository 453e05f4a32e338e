#pragma once
// Parsing one input into the update sequence.
#include "input/lexer.h"

struct Model;

// What the reader must know about the run.
struct InputSettings {
  // Built-in literals are read for the tarn type only; for any other type
  // they are counted errors and their statement is dropped.
  bool builtinsAllowed = true;
};

// Reads tokens to the end of the input or to its first parse error into
// model, reporting at the place diagnostics holds (its line counted on from where
// it stands) and counting errors there. A failure (its lines written) means
// the run must end: an arity conflict, or an input that could not be read.
Outcome parseInput(Lexer& lexer, Model& model, Diagnostics& diagnostics, const InputSettings& settings);
