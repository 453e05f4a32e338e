// Minimal updates on the two paths, next to clingo on the same rewritten
// program. The family "two programs, k independent choices": for each i,
// old facts a_i. b_i. and newer rules -a_i :- c_i. c_i :- not d_i.
// d_i :- not c_i. -b_i :- d_i. -b_i :- c_i, e_i. e_i :- not f_i.
// f_i :- not e_i. (4^k candidates, 3^k minimal answer sets, 2^k minimal
// rejection sets), for k = 4, 6, 8, 12; then the family for k = 4 beside a
// rule whose grounding takes over ten seconds.
//
// Columns: `evo -min` on the single run with evo-tarn; clingo's domRec call
// (`--heuristic=Domain --enum-mode=domRec`, `#heuristic rej_... [1,false]`)
// on the rewritten program, which prints one answer set per minimal
// rejection set only; `clingo -n N` on the same program, N the number of
// minimal answer sets; the target (2 x (domRec + clingo -n N)); and
// `evo -min -candidates` where it ends within ten minutes (EVO_BENCH_CANDIDATES_UP_TO=k
// sets the largest k tried, default 6). For the large program: the single
// run next to one plain solve (`evo` without -min, evo-tarn stopping at the
// first answer set, and clingo -n 1).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "measure.h"

namespace {
std::string family(int k, const std::string& extra) {
  std::string text = "{\n";
  for (int i = 0; i < k; ++i) text += "a" + std::to_string(i) + ". b" + std::to_string(i) + ".\n";
  text += "}\n{\n";
  for (int i = 0; i < k; ++i) {
    std::string n = std::to_string(i);
    text += "-a" + n + " :- c" + n + ".  c" + n + " :- not d" + n + ".  d" + n + " :- not c" + n + ".\n";
    text += "-b" + n + " :- d" + n + ".  -b" + n + " :- c" + n + ", e" + n + ".\n";
    text += "e" + n + " :- not f" + n + ".  f" + n + " :- not e" + n + ".\n";
  }
  return text + extra + "}\n";
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rewritten program as clingo reads it: "h :- ." is a fact, #int a
// range, "<(X,Y)" infix.
void clingoProgram(const std::string& rewritten, const std::string& out, int maxInteger, bool heuristic) {
  std::string text = readText(rewritten);
  text = std::regex_replace(text, std::regex(" :- \\.\n"), ".\n");
  text = std::regex_replace(text, std::regex("#int\\("), "int_(");
  text = std::regex_replace(text, std::regex("<\\(([^,()]+),([^,()]+)\\)"), "$1 < $2");
  text += "int_(0.." + std::to_string(maxInteger) + ").\n";
  if (heuristic) {
    std::set<std::string> rejections;
    std::regex rejection("^(rej_P[0-9]+_R[0-9]+)");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (std::regex_search(line, match, rejection)) rejections.insert(match[1]);
    }
    for (const auto& name : rejections) text += "#heuristic " + name + ". [1,false]\n";
  }
  writeText(out, text);
}

struct Row {
  std::string name;
  double single = 0, domRec = 0, clingoN = 0, candidates = -1;
  long minimal = 0, domRecModels = 0;
  int candidatesStatus = 0;
};

void printRow(const Row& row) {
  double target = 2 * (row.domRec + row.clingoN);
  char candidates[64];
  if (row.candidates < 0) {
    std::snprintf(candidates, sizeof candidates, "not run");
  } else {
    if (row.candidatesStatus == 0) {
      std::snprintf(candidates, sizeof candidates, "%.2f s", row.candidates);
    } else if (row.candidatesStatus == 124) {
      std::snprintf(candidates, sizeof candidates, "> %.0f s (stopped)", row.candidates);
    } else {
      std::snprintf(candidates, sizeof candidates, "failed (status %d)", row.candidatesStatus);
    }
  }
  std::printf("| %s | %ld | %.3f s | %.3f s (%ld models) | %.3f s | %.3f s | %.2f | %s |\n", row.name.c_str(),
              row.minimal, row.single, row.domRec, row.domRecModels, row.clingoN, target,
              target > 0 ? row.single / target : 0, candidates);
}

}  // namespace

int main() {
  ScratchFiles scratch;
  // Temporary program files of this benchmark's own, apart from other runs.
  setenv("TMPDIR", scratch.directory.c_str(), 1);
  const std::string evo = binaryDir() + "/evo", tarn = binaryDir() + "/evo-tarn";
  const char* upTo = std::getenv("EVO_BENCH_CANDIDATES_UP_TO");
  const int candidatesUpTo = upTo != nullptr ? std::atoi(upTo) : 6;

  std::printf("| input | minimal answer sets | evo -min (single run) | clingo domRec | clingo -n N | target 2x(domRec + -n N) "
              "| single / target | evo -min -candidates |\n|---|---|---|---|---|---|---|---|\n");
  for (int k : {4, 6, 8, 12}) {
    std::string input = scratch.path("family.lp"), rewritten = scratch.path("family.rw"), out = scratch.path("out");
    writeText(input, family(k, ""));
    measureRun({evo, "-silent", "-min", "-f=" + rewritten, input}, {0});
    clingoProgram(rewritten, scratch.path("heuristic.lp"), 0, true);
    clingoProgram(rewritten, scratch.path("plain.lp"), 0, false);
    Row row;
    row.name = "k = " + std::to_string(k) + " (" + std::to_string(1L << (2 * k)) + " candidates)";
    row.single = measureRun({evo, "-silent", "-min", "-p=" + tarn, input}, {0}, out).seconds;
    row.minimal = countLinesStartingWith(out, "{");
    // clingo ends with 10, 20 or 30 when solving finished.
    row.domRec = measureRun({"clingo", "--warn=none", "--heuristic=Domain", "--enum-mode=domRec", "-n", "0",
                             scratch.path("heuristic.lp")},
                            {10, 20, 30}, out).seconds;
    row.domRecModels = countLinesStartingWith(out, "Answer: ");
    row.clingoN = measureRun({"clingo", "--warn=none", "-n", std::to_string(row.minimal), scratch.path("plain.lp")},
                             {10, 20, 30}, out).seconds;
    if (countLinesStartingWith(out, "Answer: ") != row.minimal) {
      std::fprintf(stderr, "clingo -n %ld printed another number of answer sets\n", row.minimal);
      return 1;
    }
    if (k <= candidatesUpTo) {
      Measurement m = measureRun({"timeout", "600", evo, "-silent", "-min", "-candidates", "-p=" + tarn, input},
                                 {0, 124}, out);
      if (m.status == 0 && countLinesStartingWith(out, "{") != row.minimal) {
        std::fprintf(stderr, "candidate testing printed another number of answer sets\n");
        return 1;
      }
      row.candidates = m.seconds;
      row.candidatesStatus = m.status;
    }
    printRow(row);
  }

  // The large program: the family for k = 4 and, in the newest program, a
  // rule whose grounding alone takes over ten seconds.
  const int range = 800;
  std::string input = scratch.path("large.lp"), rewritten = scratch.path("large.rw"), out = scratch.path("out");
  writeText(input, family(4, "big(X) :- #int(X), #int(Y), #int(Z), X < Y, Y < Z.\n"));
  const std::string integers = "-o=-N=" + std::to_string(range);
  double single = measureRun({evo, "-silent", "-min", integers, "-p=" + tarn, input}, {0}, out).seconds;
  long minimal = countLinesStartingWith(out, "{");
  double plain = measureRun({evo, "-silent", integers + " -n=1", "-p=" + tarn, input}, {0}, out).seconds;
  measureRun({evo, "-silent", "-f=" + rewritten, input}, {0});
  clingoProgram(rewritten, scratch.path("plain.lp"), range, false);
  double clingoOne = measureRun({"clingo", "--warn=none", "-n", "1", scratch.path("plain.lp")}, {10, 20, 30}, out).seconds;
  std::printf("\n| large program | minimal answer sets | evo -min (single run) | evo, one plain solve (evo-tarn -n=1) | clingo -n 1 "
              "| single / plain evo |\n|---|---|---|---|---|---|\n");
  std::printf("| family k = 4 and a %d^3 join | %ld | %.2f s | %.2f s | %.2f s | %.2f |\n", range, minimal, single, plain,
              clingoOne, single / plain);
}
