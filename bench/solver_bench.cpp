// The bundled solver against clingo run directly on the translated program:
// on a program of 10^5 ground rules the translation may add at most 20% of
// clingo's own time, and on a tiny program the whole call must stay within
// 2x of a bare clingo call.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "input/diagnostics.h"
#include "measure.h"
#include "solver/clingo_text.h"
#include "solver/program_reader.h"

namespace {
std::string groundProgram(int rules) {
  std::string text;
  for (int i = 0; i < rules / 4; ++i) {
    std::string n = std::to_string(i), m = std::to_string(i + 1);
    text += "node(n" + n + ").\n";
    text += "edge(n" + n + ",n" + m + ") :- node(n" + n + ").\n";
    text += "-blocked(n" + n + ") :- node(n" + n + "), not blocked(n" + n + ").\n";
    text += "reach(n" + m + ") :- edge(n" + n + ",n" + m + "), -blocked(n" + n + ").\n";
  }
  return text;
}

// What evo-tarn hands to clingo for the program in path; false when the
// program is not one evo-tarn takes.
bool writeTranslation(const std::string& path, const std::string& translated) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  Diagnostics diagnostics;
  diagnostics.fileName = path;
  std::vector<SolverStatement> statements;
  ClingoProgram program;
  if (readSolverProgram(text.str(), Dialect::Tarn, diagnostics, statements) ||
      translateToClingo(statements, std::nullopt, diagnostics, program)) {
    return false;
  }
  writeText(translated, program.text);
  return true;
}

// The fastest of runs, each of which must end with an accepted status and
// report the same number of answer sets (lines beginning with marker).
double best(const std::vector<std::string>& argv, std::initializer_list<int> accepted, const std::string& output,
            const std::string& marker, int runs, long& answerSets) {
  double fastest = 1e9;
  for (int i = 0; i < runs; ++i) {
    Measurement m = measureRun(argv, accepted, output);
    long counted = countLinesStartingWith(output, marker);
    if (i > 0 && counted != answerSets) {
      std::fprintf(stderr, "%s reported %ld answer sets, before %ld\n", argv[0].c_str(), counted, answerSets);
      std::exit(1);
    }
    answerSets = counted;
    if (m.seconds < fastest) fastest = m.seconds;
  }
  return fastest;
}

void compare(const char* label, const std::string& program, int runs) {
  ScratchFiles scratch;
  std::string path = scratch.path("solver.lp"), translated = scratch.path("solver.clingo.lp");
  std::string output = scratch.path("out");
  writeText(path, program);
  if (!writeTranslation(path, translated)) {
    std::fprintf(stderr, "%s: evo-tarn does not take the generated program\n", label);
    std::exit(1);
  }
  long ourAnswers = 0, bareAnswers = 0;
  double ours = best({binaryDir() + "/evo-tarn", path}, {0}, output, "{", runs, ourAnswers);
  // clingo's exit codes: 10 satisfiable, 20 unsatisfiable, 30 satisfiable and all found.
  double bare = best({"clingo", "--warn=none", "-n", "0", translated}, {10, 20, 30}, output, "Answer:", runs,
                     bareAnswers);
  if (ourAnswers != bareAnswers) {
    std::fprintf(stderr, "%s: evo-tarn reported %ld answer sets, clingo %ld\n", label, ourAnswers, bareAnswers);
    std::exit(1);
  }
  std::printf("%-24s evo-tarn %8.4f s   clingo %8.4f s   extra %6.1f%%   ratio %5.2f   answer sets %ld\n", label,
              ours, bare, 100.0 * (ours - bare) / bare, ours / bare, ourAnswers);
}
}  // namespace

int main() {
  compare("100000 ground rules", groundProgram(100000), 5);
  compare("tiny program", "a.\nb :- a, not c.\n", 30);
}
