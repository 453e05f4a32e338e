// Minimal updates: `evo -min` on a sequence with 2^8 = 256 candidates (each
// choice rejects its own set of facts; only the one rejecting nothing is
// minimal). Prints the total time, the number of solver runs and evo's own
// time per candidate, that is the time spent outside the solver processes.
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
  // A wrapper counts the solver runs.
  writeText(wrapper, "#!/bin/sh\necho run >> " + log + "\nexec " + binaryDir() + "/evo-tarn \"$@\"\n");
  std::remove(log.c_str());
  writeText(path, text);
  std::string chmod = "chmod +x " + wrapper;
  if (std::system(chmod.c_str()) != 0) return 1;

  Measurement m = measure({binaryDir() + "/evo", "-silent", "-min", "-p=" + wrapper, path}, "/tmp/evo-minimal-bench.out");
  std::FILE* runs = std::fopen(log.c_str(), "r");
  int count = 0;
  for (int c; (c = std::fgetc(runs)) != EOF;) count += c == '\n';
  std::fclose(runs);
  const int candidates = 1 << choices;
  std::printf("candidates %d, solver runs %d, total %.2f s, evo's own time %.2f ms per candidate (status %d)\n",
              candidates, count, m.seconds, 1000.0 * m.cpuSeconds / candidates, m.status);
  for (const auto& file : {path, log, wrapper, std::string("/tmp/evo-minimal-bench.out")}) std::remove(file.c_str());
}
