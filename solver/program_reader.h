#pragma once
// Reading a program file in the tarn or brook dialect, as evo writes it or
// by hand, with the tokens of evo's own input language.
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "solver/solver_program.h"

struct Diagnostics;

// Reads the statements of text into statements; the first problem is
// reported as "FILE: line N: message." (FILE as diagnostics names it) and
// fails with status 1.
Outcome readSolverProgram(const std::string& text, Dialect dialect, Diagnostics& diagnostics,
                          std::vector<SolverStatement>& statements);

// A program read in file order: runs of plain facts (plain_facts.h), kept as
// the text they are, and the statements between them.
struct ProgramPiece {
  std::string_view facts;  // lines with their line ends; empty for statements
  unsigned firstLine = 0;  // the line of the first fact
  std::vector<SolverStatement> statements;
};

// As readSolverProgram, with the same statements and messages, but in
// pieces: a tarn program's plain facts are not read into statements.
Outcome readSolverPieces(const std::string& text, Dialect dialect, Diagnostics& diagnostics,
                         std::vector<ProgramPiece>& pieces);

// Blanks the lines that open and close a program of the dialect (brook's
// "@SET FUNCTION", "@LP({" and "})"), keeping the line numbers of everything
// between; a program without them is reported and fails with status 1. A
// dialect without them leaves the text as it is.
Outcome stripFrame(std::string& text, Dialect dialect, Diagnostics& diagnostics);
