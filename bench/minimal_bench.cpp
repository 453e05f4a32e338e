// Minimal updates: `evo -min` on a sequence with 2^8 = 256 candidates (each
// choice rejects its own set of facts; only the one rejecting nothing is
// minimal). Prints the total time, the number of solver runs and the time per
// candidate spent outside the solver processes (the total less the time when
// at least one solver ran; the main run overlaps the candidate runs).
#include <algorithm>
#include <cstdio>
#include <vector>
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
  std::string path = "/tmp/evo-minimal-bench.lp";
  std::string log = "/tmp/evo-minimal-bench.runs";
  std::string wrapper = "/tmp/evo-minimal-bench-solver";
  // A wrapper logs when each solver run starts and ends, in nanoseconds.
  writeText(wrapper, "#!/bin/sh\nstart=$(date +%s%N)\n" + binaryDir() +
                         "/evo-tarn \"$@\"\nstatus=$?\necho $start $(date +%s%N) >> " + log + "\nexit $status\n");
  std::remove(log.c_str());
  writeText(path, text);
  std::string chmod = "chmod +x " + wrapper;
  if (std::system(chmod.c_str()) != 0) return 1;

  Measurement m = measure({binaryDir() + "/evo", "-silent", "-min", "-p=" + wrapper, path}, "/tmp/evo-minimal-bench.out");
  std::FILE* runs = std::fopen(log.c_str(), "r");
  std::vector<std::pair<long long, long long>> intervals;
  for (long long start, end; std::fscanf(runs, "%lld %lld", &start, &end) == 2;) intervals.emplace_back(start, end);
  std::fclose(runs);
  std::sort(intervals.begin(), intervals.end());
  long long covered = 0, reach = 0;
  for (auto [start, end] : intervals) {
    if (end <= reach) continue;
    covered += end - std::max(start, reach);
    reach = end;
  }
  const auto count = static_cast<int>(intervals.size());
  const double solverSeconds = static_cast<double>(covered) / 1e9;
  const int candidates = 1 << choices;
  std::printf("candidates %d, solver runs %d, total %.2f s, in solver runs %.2f s, outside them %.2f ms per candidate"
              " (status %d)\n",
              candidates, count, m.seconds, solverSeconds, 1000.0 * (m.seconds - solverSeconds) / candidates,
              m.status);
  for (const auto& file : {path, log, wrapper, std::string("/tmp/evo-minimal-bench.out")}) std::remove(file.c_str());
}
