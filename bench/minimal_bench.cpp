// Minimal updates: `evo -min` on a sequence with 2^8 = 256 candidates (each
// choice rejects its own set of facts; only the one rejecting nothing is
// minimal). Prints the total time, the number of solver runs and the time per
// candidate spent outside the solver processes (the total less the solver
// runs' own wall time, which a wrapper logs).
#include <cstdio>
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
  // A wrapper logs the wall time of each solver run in nanoseconds.
  writeText(wrapper, "#!/bin/sh\nstart=$(date +%s%N)\n" + binaryDir() +
                         "/evo-tarn \"$@\"\nstatus=$?\necho $(( $(date +%s%N) - start )) >> " + log +
                         "\nexit $status\n");
  std::remove(log.c_str());
  writeText(path, text);
  std::string chmod = "chmod +x " + wrapper;
  if (std::system(chmod.c_str()) != 0) return 1;

  Measurement m = measure({binaryDir() + "/evo", "-silent", "-min", "-p=" + wrapper, path}, "/tmp/evo-minimal-bench.out");
  std::FILE* runs = std::fopen(log.c_str(), "r");
  int count = 0;
  double solverSeconds = 0;
  for (long long nanoseconds; std::fscanf(runs, "%lld", &nanoseconds) == 1; ++count) solverSeconds += static_cast<double>(nanoseconds) / 1e9;
  std::fclose(runs);
  const int candidates = 1 << choices;
  std::printf("candidates %d, solver runs %d, total %.2f s, in solver runs %.2f s, outside them %.2f ms per candidate"
              " (status %d)\n",
              candidates, count, m.seconds, solverSeconds, 1000.0 * (m.seconds - solverSeconds) / candidates,
              m.status);
  for (const auto& file : {path, log, wrapper, std::string("/tmp/evo-minimal-bench.out")}) std::remove(file.c_str());
}
