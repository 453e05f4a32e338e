// Minimal updates: `evo -min` on a sequence with 2^8 = 256 answer sets (each
// choice rejects its own set of facts; only the one rejecting nothing is
// minimal). Prints the candidates tested and the minimal answer sets printed
// (both counted), the total time, the number of solver runs and the time per
// candidate spent outside the solver processes (the total less the time when
// at least one solver ran; the main run overlaps the candidate runs).
#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <string>

#include "measure.h"

int main() {
  const int choices = 8;
  std::string text = "{\n";
  for (int i = 0; i < choices; ++i) text += "a" + std::to_string(i) + ".\n";
  text += "}\n{\n";
  for (int i = 0; i < choices; ++i) {
    std::string n = std::to_string(i);
    text += "x" + n + " :- not y" + n + ".\ny" + n + " :- not x" + n + ".\n-a" + n + " :- x" + n + ".\n";
  }
  text += "}\n";
  ScratchFiles scratch;
  std::string path = scratch.path("minimal.lp");
  std::string log = scratch.path("runs");
  std::string wrapper = scratch.path("solver");
  std::string output = scratch.path("out");
  // A wrapper logs when each solver run starts and ends, in nanoseconds, and
  // whether it tested a candidate (its program file is a candidate file).
  writeText(wrapper, "#!/bin/sh\nstart=$(date +%s%N)\n" + binaryDir() +
                         "/evo-tarn \"$@\"\nstatus=$?\ncase \"$*\" in *_MM*) kind=candidate;; *) kind=main;; esac\n"
                         "echo $start $(date +%s%N) $kind >> " + log + "\nexit $status\n");
  writeText(path, text);
  std::error_code error;
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all, error);
  if (error) return 1;

  Measurement m = measureRun({binaryDir() + "/evo", "-silent", "-min", "-p=" + wrapper, path}, {0}, output);
  std::FILE* runs = std::fopen(log.c_str(), "r");
  std::vector<std::pair<long long, long long>> intervals;
  int candidates = 0;
  char kind[16];
  for (long long start, end; std::fscanf(runs, "%lld %lld %15s", &start, &end, kind) == 3;) {
    intervals.emplace_back(start, end);
    if (std::string(kind) == "candidate") ++candidates;
  }
  std::fclose(runs);
  const long minimal = countLinesStartingWith(output, "{");
  std::sort(intervals.begin(), intervals.end());
  long long covered = 0, reach = 0;
  for (auto [start, end] : intervals) {
    if (end <= reach) continue;
    covered += end - std::max(start, reach);
    reach = end;
  }
  const auto count = static_cast<int>(intervals.size());
  const double solverSeconds = static_cast<double>(covered) / 1e9;
  std::printf("candidates %d, minimal printed %ld, solver runs %d, total %.2f s, in solver runs %.2f s, outside them"
              " %.2f ms per candidate\n",
              candidates, minimal, count, m.seconds, solverSeconds,
              candidates > 0 ? 1000.0 * (m.seconds - solverSeconds) / candidates : 0.0);
}
