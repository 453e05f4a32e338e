// Threads through evo: a random 3-SAT instance near the threshold written as
// an update sequence (the old program holds the clauses, each switched on by
// a fact; the newer one chooses the variables and switches a few clauses
// off), solved through `evo -p=evo-tarn -o="-t N"` and by clingo with the
// same threads on the same rewritten program, for N = 1, 2, 4, 8. Target:
// evo's speed-up over one thread equals clingo's within 10 %. `evo -min` (the
// single-run path, whose first solve is this search) is shown beside them.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/diagnostics.h"
#include "measure.h"
#include "solver/clingo_text.h"
#include "solver/program_reader.h"

namespace {
std::string instance(int variables, int clauses, int switchedOff, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> variable(0, variables - 1);
  std::string old = "{\n", newer = "{\n";
  for (int c = 0; c < clauses; ++c) {
    std::string n = std::to_string(c);
    old += "on" + n + ".\n:- on" + n;
    std::vector<int> chosen;
    while (chosen.size() < 3) {
      int v = variable(random);
      if (std::find(chosen.begin(), chosen.end(), v) == chosen.end()) chosen.push_back(v);
    }
    // The constraint holds the literals that falsify the clause.
    for (int v : chosen) old += (random() % 2 ? ", f" : ", t") + std::to_string(v);
    old += ".\n";
  }
  for (int v = 0; v < variables; ++v) {
    std::string n = std::to_string(v);
    newer += "t" + n + " :- not f" + n + ".\nf" + n + " :- not t" + n + ".\n";
  }
  for (int c = 0; c < switchedOff; ++c) newer += "-on" + std::to_string(c * (clauses / switchedOff)) + ".\n";
  return old + "}\n" + newer + "}\n";
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Run {
  double seconds = 0;
  int status = 0;
};

// The median of runs (a parallel search's time varies from run to run); the
// benchmark ends unless each run ends with one of the statuses.
Run median(const std::vector<std::string>& argv, std::initializer_list<int> statuses, int runs) {
  std::vector<double> times;
  Run run;
  for (int i = 0; i < runs; ++i) {
    Measurement m = measureRun(argv, statuses);
    times.push_back(m.seconds);
    run.status = m.status;
  }
  std::sort(times.begin(), times.end());
  run.seconds = times[times.size() / 2];
  return run;
}
}  // namespace

int main(int argc, char** argv) {
  int variables = argc > 1 ? std::atoi(argv[1]) : 285;
  ScratchFiles scratch;
  setenv("TMPDIR", scratch.directory.c_str(), 1);
  std::string input = scratch.path("sat.lp"), program = scratch.path("sat.prog"), translated = scratch.path("sat.clingo");
  writeText(input, instance(variables, variables * 9 / 2 + 20, 20, 7));
  std::string evo = binaryDir() + "/evo", tarn = binaryDir() + "/evo-tarn";
  measureRun({evo, "-silent", "-f=" + program, input}, {0});
  Diagnostics diagnostics;
  diagnostics.fileName = program;
  std::vector<SolverStatement> statements;
  ClingoProgram clingoProgram;
  if (readSolverProgram(readText(program), Dialect::Tarn, diagnostics, statements) ||
      translateToClingo(statements, std::nullopt, diagnostics, clingoProgram)) {
    std::fprintf(stderr, "evo-tarn does not take the rewritten program\n");
    return 1;
  }
  writeText(translated, clingoProgram.text);

  std::printf("random 3-SAT, %d variables, %d clauses (20 switched off by the newer program); median of 5 runs;"
              " each run stops at the first answer set; exit status in parentheses (evo 0; clingo 10: an answer set, 20: none)\n\n",
              variables, variables * 9 / 2 + 20);
  std::printf("| threads | evo | clingo | evo speed-up | clingo speed-up | evo's / clingo's (target 0.9 to 1.1) | evo -min "
              "| evo -min speed-up |\n|---|---|---|---|---|---|---|---|\n");
  double evoOne = 0, clingoOne = 0, minimalOne = 0;
  for (int threads : {1, 2, 4, 8}) {
    std::string t = std::to_string(threads);
    // All stop at the first answer set, as clingo does by default.
    Run throughEvo = median({evo, "-silent", "-n=1", "-p=" + tarn, "-o=-t " + t, input}, {0}, 5);
    Run bare = median({"clingo", "--warn=none", "-q", "-t", t, translated}, {10, 20}, 5);
    Run minimal = median({evo, "-silent", "-n=1", "-min", "-p=" + tarn, "-o=-t " + t, input}, {0}, 5);
    if (threads == 1) {
      evoOne = throughEvo.seconds;
      clingoOne = bare.seconds;
      minimalOne = minimal.seconds;
    }
    double evoSpeedUp = evoOne / throughEvo.seconds, clingoSpeedUp = clingoOne / bare.seconds;
    std::printf("| %d | %.2f s (%d) | %.2f s (%d) | %.2f | %.2f | %.2f | %.2f s (%d) | %.2f |\n", threads,
                throughEvo.seconds, throughEvo.status, bare.seconds, bare.status, evoSpeedUp, clingoSpeedUp,
                evoSpeedUp / clingoSpeedUp, minimal.seconds, minimal.status, minimalOne / minimal.seconds);
    std::fflush(stdout);
  }
}
