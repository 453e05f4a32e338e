// A large, stable knowledge base with small updates: N facts f<i mod
// 1000>(c<i>) in the first program, and R rules -f<k mod 1000>(c<k>) :- g.
// (k < R) plus g. in the second. For N = 10^5, 4x10^5, 10^6 and R = 10, 100,
// 10,000: end to end, evo with -O=lean, evo with the default rewriting, and
// clingo on the flattened program the user would otherwise run (the facts
// that survive the update, g. and the R rules, without braces). Time and
// peak memory of the whole process tree (evo, evo-tarn, clingo); every run
// must end with status 0 (clingo: 10 or 30) and report exactly one answer
// set with N + 1 atoms.
//
// The lean run and clingo's run are repeated (EVO_BENCH_LEAN_REPEAT, default
// 3) and the fastest time and the largest peak are shown: on a shared machine
// a single run's time says little. The default rewriting runs once.
// EVO_BENCH_LEAN_SIZES=N,N,... and EVO_BENCH_LEAN_RULES=R,R,... choose other
// sizes; EVO_BENCH_LEAN_SKIP_DEFAULT=1 leaves out the default rewriting.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "measure.h"

namespace {
std::vector<long> listFrom(const char* variable, std::vector<long> fallback) {
  const char* text = std::getenv(variable);
  if (text == nullptr || *text == '\0') return fallback;
  std::vector<long> values;
  std::stringstream stream(text);
  for (std::string item; std::getline(stream, item, ',');) values.push_back(std::atol(item.c_str()));
  return values;
}

void writeInputs(const std::string& evoInput, const std::string& flatInput, long facts, long rules) {
  std::ofstream evo(evoInput), flat(flatInput);
  std::string fact;
  evo << "{\n";
  for (long i = 0; i < facts; ++i) {
    fact = "f" + std::to_string(i % 1000) + "(c" + std::to_string(i) + ").\n";
    evo << fact;
    if (i >= rules) flat << fact;
  }
  evo << "}\n{\n";
  for (long k = 0; k < rules; ++k) {
    std::string rule = "-f" + std::to_string(k % 1000) + "(c" + std::to_string(k) + ") :- g.\n";
    evo << rule;
    flat << rule;
  }
  evo << "g.\n}\n";
  flat << "g.\n";
}

struct Count {
  long answerSets = 0;
  long atoms = 0;  // of the last answer set
};

// evo: one line "{a, b, ...}" per answer set.
Count countEvo(const std::string& path) {
  std::ifstream in(path);
  Count count;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() != '{') continue;
    ++count.answerSets;
    count.atoms = line == "{}" ? 0 : 1;
    for (std::size_t at = line.find(", "); at != std::string::npos; at = line.find(", ", at + 2)) ++count.atoms;
  }
  return count;
}

// clingo: "Answer: k" and then the atoms, separated by blanks.
Count countClingo(const std::string& path) {
  std::ifstream in(path);
  Count count;
  bool next = false;
  for (std::string line; std::getline(in, line);) {
    if (next) {
      count.atoms = line.empty() ? 0 : 1;
      for (char c : line) count.atoms += c == ' ' ? 1 : 0;
      next = false;
    }
    if (line.rfind("Answer:", 0) == 0) {
      ++count.answerSets;
      next = true;
    }
  }
  return count;
}

void check(const Count& count, long facts, const char* what) {
  if (count.answerSets == 1 && count.atoms == facts + 1) return;
  std::fprintf(stderr, "%s reported %ld answer sets, the last with %ld atoms; expected 1 with %ld\n", what,
               count.answerSets, count.atoms, facts + 1);
  std::exit(1);
}

double megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; }

// The fastest of repeated runs, with the largest peak of them.
template <typename Run>
Measurement repeated(long times, Run run) {
  Measurement best = run();
  for (long i = 1; i < times; ++i) {
    Measurement next = run();
    long peak = std::max(best.treePeakKilobytes, next.treePeakKilobytes);
    if (next.seconds < best.seconds) best = next;
    best.treePeakKilobytes = peak;
  }
  return best;
}
}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ScratchFiles scratch;
  const std::string input = scratch.path("update.lp"), flat = scratch.path("flat.lp"), out = scratch.path("out");
  const std::string evo = binaryDir() + "/evo", tarn = "-p=" + binaryDir() + "/evo-tarn";
  const bool skipDefault = std::getenv("EVO_BENCH_LEAN_SKIP_DEFAULT") != nullptr;
  const long repeat = std::max(1L, listFrom("EVO_BENCH_LEAN_REPEAT", {3}).front());
  std::printf("| facts | updating rules | input MB | lean s | lean MB | default s | default MB | clingo s | "
              "clingo MB | lean/clingo time | lean/clingo memory | answer sets |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (long facts : listFrom("EVO_BENCH_LEAN_SIZES", {100000, 400000, 1000000})) {
    for (long rules : listFrom("EVO_BENCH_LEAN_RULES", {10, 100, 10000})) {
      writeInputs(input, flat, facts, rules);
      Measurement lean = repeated(repeat, [&] {
        Measurement m = measureTreeRun({evo, "-silent", "-O=lean", tarn, input}, {0}, out);
        check(countEvo(out), facts, "evo -O=lean");
        return m;
      });
      Measurement specified;
      if (!skipDefault) {
        specified = measureTreeRun({evo, "-silent", tarn, input}, {0}, out);
        check(countEvo(out), facts, "evo");
      }
      // clingo ends with 10 (satisfiable) or 30 (satisfiable, all models found).
      Measurement clingo = repeated(repeat, [&] {
        Measurement m = measureTreeRun({"clingo", "0", flat}, {10, 30}, out);
        check(countClingo(out), facts, "clingo");
        return m;
      });
      std::string defaultColumns = skipDefault ? "- | -" : [&] {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f | %.0f", specified.seconds, megabytes(specified.treePeakKilobytes));
        return std::string(text);
      }();
      std::printf("| %ld | %ld | %.1f | %.2f | %.0f | %s | %.2f | %.0f | %.2f | %.2f | 1 |\n", facts, rules,
                  fileMegabytes(input), lean.seconds, megabytes(lean.treePeakKilobytes), defaultColumns.c_str(),
                  clingo.seconds, megabytes(clingo.treePeakKilobytes), lean.seconds / clingo.seconds,
                  static_cast<double>(lean.treePeakKilobytes) / static_cast<double>(clingo.treePeakKilobytes));
    }
  }
}
