#pragma once
// Reading a program file in the tarn or brook dialect, as evo writes it or
// by hand, with the tokens of evo's own input language.
#include <string>
#include <vector>

#include "base/failure.h"
#include "solver/solver_program.h"

struct Diagnostics;

// Reads the statements of text into statements; the first problem is
// reported as "FILE: line N: message." (FILE as diagnostics names it) and
// fails with status 1.
Outcome readSolverProgram(const std::string& text, Dialect dialect, Diagnostics& diagnostics,
                          std::vector<SolverStatement>& statements);

// Blanks the lines that open and close a program of the dialect (brook's
// "@SET FUNCTION", "@LP({" and "})"), keeping the line numbers of everything
// between; a program without them is reported and fails with status 1. A
// dialect without them leaves the text as it is.
Outcome stripFrame(std::string& text, Dialect dialect, Diagnostics& diagnostics);
