#pragma once
// Reading a program file in the tarn or brook dialect, as evo writes it or
// by hand, with the tokens of evo's own input language.
#include <string>
#include <vector>

#include "solver/solver_program.h"

// Reads the statements of text; a problem is reported as "FILE: line N:
// message." and ends the process with status 1.
std::vector<SolverStatement> readSolverProgram(const std::string& text, SolverDialect dialect);

// Blanks the "@SET FUNCTION", "@LP({" and "})" lines of a brook program,
// keeping the line numbers of everything between; a program without them
// is reported and ends the process with status 1.
void stripBrookFrame(std::string& text);
