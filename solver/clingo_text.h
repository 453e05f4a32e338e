#pragma once
// The program in clingo's language. Names clingo could not read as they
// stand become "_n<k>" (our input language has no name that starts with
// "_", so these never meet a user's name); quoted strings become clingo
// strings. The maps turn clingo's output back, byte for byte.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/failure.h"
#include "solver/solver_program.h"

struct Diagnostics;

struct SymbolMap {
  std::unordered_map<std::string, std::string> toClingo;
  std::unordered_map<std::string, std::string> fromClingo;
  unsigned nextSymbol = 0;
};

struct ClingoProgram {
  std::string text;                   // one statement per line
  std::vector<unsigned> sourceLines;  // source line of each line of text
  SymbolMap symbols;
};

// How a statement is written: as a rule, or read as "#external HEAD : BODY."
// or "#show HEAD : BODY." (the step sessions' declarations).
enum class StatementForm { Rule, External, Show };

// Translates into program; fails with status 1 (the message written at the
// file diagnostics names) when a built-in needs the largest integer and
// maxInteger is absent.
Outcome translateToClingo(const std::vector<SolverStatement>& statements, std::optional<long long> maxInteger,
                          Diagnostics& diagnostics, ClingoProgram& program, StatementForm form = StatementForm::Rule);

// As translateToClingo, for a program read in pieces (program_reader.h): a
// run of plain facts is its own translation.
struct ProgramPiece;
Outcome translatePieces(const std::vector<ProgramPiece>& pieces, std::optional<long long> maxInteger,
                        Diagnostics& diagnostics, ClingoProgram& program);

// The name clingo reads for a predicate name of the program.
std::string clingoName(SymbolMap& symbols, const std::string& name);

// The original text of a name or argument as clingo prints it.
std::string originalSymbol(const SymbolMap& symbols, const std::string& printed);
