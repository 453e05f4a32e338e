#pragma once
// Parsing one input into the update sequence.
#include "input/lexer.h"

// Reads tokens to the end of the input or to its first parse error.
void parseInput(Lexer& lexer);
