// Minimal updates in one solver run. On "two programs, k independent
// choices" (4^k candidates, 3^k minimal answer sets, 2^k minimal rejection
// sets) `evo -min` with the bundled solver is timed next to clingo on the
// same rewritten program: one domRec call (one model per minimal rejection
// set only) and `clingo -n N` with N the number of minimal answer sets.
// Target: within 2x of their sum. Candidate testing is timed where it ends
// within ten minutes (k <= 8). On a program whose grounding takes over ten
// seconds the single run is timed next to one plain solve; target 1.5x.
// Every timed run's exit status and answer count are checked and shown.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/diagnostics.h"
#include "measure.h"
#include "solver/clingo_text.h"
#include "solver/program_reader.h"

namespace {
std::string scratch;

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string family(int k, const std::string& extraRule = "") {
  std::string text = "{\n";
  for (int i = 0; i < k; ++i) text += "a" + std::to_string(i) + ". b" + std::to_string(i) + ".\n";
  text += "}\n{\n";
  for (int i = 0; i < k; ++i) {
    std::string n = std::to_string(i);
    text += "-a" + n + " :- c" + n + ".\nc" + n + " :- not d" + n + ".\nd" + n + " :- not c" + n + ".\n-b" + n +
            " :- d" + n + ".\n-b" + n + " :- c" + n + ", e" + n + ".\ne" + n + " :- not f" + n + ".\nf" + n +
            " :- not e" + n + ".\n";
  }
  return text + extraRule + "}\n";
}

// The names of the rejection predicates, found in the rewritten program
// (the generator's own names never clash with them).
std::set<std::string> rejectionNames(const std::string& program) {
  static const std::regex name("rej_P[0-9]+_R[0-9]+");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(program.begin(), program.end(), name); it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

long countLines(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  long count = 0;
  for (std::string line; std::getline(in, line);) count += line.starts_with(prefix) ? 1 : 0;
  return count;
}

struct Run {
  double seconds = 0;
  int status = 0;
  long answers = 0;
};

// Best of runs; the status and count are those of the last run.
Run timed(const std::vector<std::string>& argv, const std::string& prefix, int runs) {
  Run run;
  run.seconds = 1e9;
  std::string out = scratch + "/out";
  for (int i = 0; i < runs; ++i) {
    Measurement m = measure(argv, out);
    run.seconds = std::min(run.seconds, m.seconds);
    run.status = m.status;
    run.answers = countLines(out, prefix);
  }
  return run;
}

std::string cell(const Run& run) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f s (%ld, status %d)", run.seconds, run.answers, run.status);
  return text;
}

void familyRow(int k) {
  std::string input = scratch + "/family.lp", program = scratch + "/family.prog", heuristic = scratch + "/domrec.lp";
  writeText(input, family(k));
  std::string evo = binaryDir() + "/evo", tarn = binaryDir() + "/evo-tarn";
  if (measure({evo, "-silent", "-min", "-f=" + program, input}).status != 0) std::exit(1);
  std::string heuristics;
  for (const auto& name : rejectionNames(readText(program))) heuristics += "#heuristic " + name + ". [1,false]\n";
  writeText(heuristic, heuristics);
  long minimal = 1;
  for (int i = 0; i < k; ++i) minimal *= 3;
  int runs = k <= 8 ? 3 : 1;
  Run single = timed({evo, "-silent", "-min", "-p=" + tarn, input}, "{", runs);
  Run domRec = timed({"clingo", "--warn=none", "--heuristic=Domain", "--enum-mode=domRec", "-n", "0", program, heuristic},
                     "Answer:", runs);
  Run firstN = timed({"clingo", "--warn=none", "-n", std::to_string(minimal), program}, "Answer:", runs);
  std::string candidates = "not run";
  if (k <= 8) candidates = cell(timed({evo, "-silent", "-min", "-candidates", "-p=" + tarn, input}, "{", 1));
  std::printf("| %d | %ld | %s | %s | %s | %.2f | %s |\n", k, minimal, cell(single).c_str(), cell(domRec).c_str(),
              cell(firstN).c_str(), single.seconds / (domRec.seconds + firstN.seconds), candidates.c_str());
  std::fflush(stdout);
}

// h is derived from a join over #int(X) x #int(Y) x #int(Z) that grounds
// for seconds and adds nothing to the answer sets' size.
void largeRow(int range) {
  std::string input = scratch + "/large.lp", program = scratch + "/large.prog", translated = scratch + "/large.clingo";
  writeText(input, family(3, "h :- #int(X), #int(Y), #int(Z), X < Y, Y < Z, c0.\n"));
  std::string evo = binaryDir() + "/evo", tarn = binaryDir() + "/evo-tarn", n = "-N=" + std::to_string(range);
  if (measure({evo, "-silent", "-min", "-f=" + program, input}).status != 0) std::exit(1);
  currentFileName = program;
  ClingoProgram clingoProgram =
      translateToClingo(readSolverProgram(readText(program), SolverDialect::Tarn), static_cast<long long>(range));
  writeText(translated, clingoProgram.text);
  Run single = timed({evo, "-silent", "-min", "-p=" + tarn, "-o=" + n, input}, "{", 1);
  Run plain = timed({tarn, n, "-n=1", program}, "{", 1);
  Run bare = timed({"clingo", "--warn=none", "-n", "1", translated}, "Answer:", 1);
  std::printf("| %d | %s | %s | %s | %.2f |\n", range, cell(single).c_str(), cell(plain).c_str(), cell(bare).c_str(),
              single.seconds / plain.seconds);
}
}  // namespace

int main() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/evo-minimal-run-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return 1;
  scratch = pattern;
  // The runs' temporary files stay in the scratch directory too.
  setenv("TMPDIR", scratch.c_str(), 1);
  std::printf("seconds (answer sets counted, exit status); best of 3 for k <= 8\n\n");
  std::printf("| k | minimal answer sets | evo -min, one run | clingo domRec | clingo -n N | ratio to domRec + -n N "
              "(target <= 2) | evo -min -candidates |\n|---|---|---|---|---|---|---|\n");
  for (int k : {4, 6, 8, 12}) familyRow(k);
  std::printf("\nlarge program (grounding over 10 s), k = 3\n\n| -N | evo -min, one run | evo-tarn -n=1 (one plain "
              "solve) | clingo -n 1 | ratio to the plain solve (target <= 1.5) |\n|---|---|---|---|---|\n");
  largeRow(800);
  for (const char* name : {"family.lp", "family.prog", "domrec.lp", "large.lp", "large.prog", "large.clingo", "out"}) {
    unlink((scratch + "/" + name).c_str());
  }
  rmdir(scratch.c_str());
}
