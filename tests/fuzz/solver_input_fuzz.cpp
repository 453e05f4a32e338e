// The bundled solvers' reading and translation of a program, in the tarn or
// brook dialect (first byte), and the mapping of a clingo model line (the
// text after the first NUL byte) back into the program's names. Reading in
// pieces, which leaves plain facts as they are, must give the same outcome
// and the same clingo program as reading every statement.
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "input/diagnostics.h"
#include "solver/answer_text.h"
#include "solver/clingo_text.h"
#include "solver/program_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Diagnostics diagnostics;
  diagnostics.fileName = "fuzz.lp";
  unsigned mode = size > 0 ? data[0] : 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!input.empty()) input.remove_prefix(1);
  std::size_t split = input.find('\0');
  std::string program(input.substr(0, split));
  std::string_view model = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  Dialect dialect = mode & 1 ? Dialect::Brook : Dialect::Tarn;
  std::optional<long long> range;
  if (mode & 2) range = mode >> 2;
  if (!wentWell(stripFrame(program, dialect, diagnostics))) return 0;
  std::vector<SolverStatement> statements;
  bool read = wentWell(readSolverProgram(program, dialect, diagnostics, statements));
  std::vector<ProgramPiece> pieces;
  if (wentWell(readSolverPieces(program, dialect, diagnostics, pieces)) != read) __builtin_trap();
  if (!read) return 0;
  ClingoProgram translated;
  bool translatedWell = wentWell(translateToClingo(statements, range, diagnostics, translated));
  ClingoProgram fromPieces;
  if (wentWell(translatePieces(pieces, range, diagnostics, fromPieces)) != translatedWell) __builtin_trap();
  if (!translatedWell) return 0;
  if (fromPieces.text != translated.text || fromPieces.sourceLines != translated.sourceLines) __builtin_trap();
  std::string answer = answerSetText(model, translated.symbols);
  return 0;
}
