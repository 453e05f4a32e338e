// A large, stable knowledge base with small updates: N facts f<i mod
// 1000>(c<i>) in the first program, and R rules -f<k mod 1000>(c<k>) :- g.
// (k < R) plus g. in the second. For N = 10^5, 4x10^5, 10^6 and R = 10, 100,
// 10,000: end to end, evo without options (which evaluates the lean program)
// against clingo on the flattened program the user would otherwise run (the
// facts that survive the update, g. and the R rules, without braces), the
// reference. Time and peak memory of the whole process tree (evo, evo-tarn,
// clingo); every run must end with status 0 (clingo: 10 or 30) and report
// exactly one answer set with N + 1 atoms.
//
// On a shared machine a single run says little: each size runs evo and
// clingo one after the other, EVO_BENCH_LEAN_REPEAT times (default 5), and
// the table shows the medians of the times, of the peaks and of each pair's
// own ratios. EVO_BENCH_LEAN_SUCCINCT=1 adds one run of the succinct
// rewriting (-O=succinct: minutes and gigabytes at 10^6 facts).
// EVO_BENCH_LEAN_SIZES=N,N,... and EVO_BENCH_LEAN_RULES=R,R,... choose other
// sizes.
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ScratchFiles scratch;
  const std::string input = scratch.path("update.lp"), flat = scratch.path("flat.lp"), out = scratch.path("out");
  const std::string evo = binaryDir() + "/evo", tarn = "-p=" + binaryDir() + "/evo-tarn";
  const bool succinct = std::getenv("EVO_BENCH_LEAN_SUCCINCT") != nullptr;
  const long repeat = std::max(1L, listFrom("EVO_BENCH_LEAN_REPEAT", {5}).front());
  std::printf("| facts | updating rules | input MB | evo s | evo MB | clingo s | clingo MB | evo/clingo time | "
              "evo/clingo memory | succinct s | succinct MB | answer sets |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (long facts : listFrom("EVO_BENCH_LEAN_SIZES", {100000, 400000, 1000000})) {
    for (long rules : listFrom("EVO_BENCH_LEAN_RULES", {10, 100, 10000})) {
      writeInputs(input, flat, facts, rules);
      std::vector<double> evoSeconds, evoMegabytes, clingoSeconds, clingoMegabytes, timeRatios, memoryRatios;
      const std::vector<std::string> evoRun = {evo, "-silent", tarn, input}, clingoRun = {"clingo", "0", flat};
      for (long run = 0; run < repeat; ++run) {
        // Times come from runs of their own: sampling the memory of evo's
        // process tree (three processes, a dozen threads) every few
        // milliseconds slowed it by a third at 10^5 facts, clingo hardly.
        // clingo ends with 10 (satisfiable) or 30 (satisfiable, all models found).
        Measurement lean = measureRun(evoRun, {0}, out);
        check(countEvo(out), facts, "evo");
        Measurement clingo = measureRun(clingoRun, {10, 30}, out);
        check(countClingo(out), facts, "clingo");
        Measurement leanMemory = measureTreeRun(evoRun, {0}, out);
        check(countEvo(out), facts, "evo");
        Measurement clingoMemory = measureTreeRun(clingoRun, {10, 30}, out);
        check(countClingo(out), facts, "clingo");
        evoSeconds.push_back(lean.seconds);
        evoMegabytes.push_back(megabytes(leanMemory.treePeakKilobytes));
        clingoSeconds.push_back(clingo.seconds);
        clingoMegabytes.push_back(megabytes(clingoMemory.treePeakKilobytes));
        timeRatios.push_back(lean.seconds / clingo.seconds);
        memoryRatios.push_back(static_cast<double>(leanMemory.treePeakKilobytes) /
                               static_cast<double>(clingoMemory.treePeakKilobytes));
      }
      std::string succinctColumns = "- | -";
      if (succinct) {
        Measurement full = measureTreeRun({evo, "-silent", "-O=succinct", tarn, input}, {0}, out);
        check(countEvo(out), facts, "evo -O=succinct");
        char text[64];
        std::snprintf(text, sizeof text, "%.2f | %.0f", full.seconds, megabytes(full.treePeakKilobytes));
        succinctColumns = text;
      }
      std::printf("| %ld | %ld | %.1f | %.2f | %.0f | %.2f | %.0f | %.2f | %.2f | %s | 1 |\n", facts, rules,
                  fileMegabytes(input), median(evoSeconds), median(evoMegabytes), median(clingoSeconds),
                  median(clingoMegabytes), median(timeRatios), median(memoryRatios), succinctColumns.c_str());
    }
  }
}
