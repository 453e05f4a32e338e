// Reading: throughput and peak memory of `evo` reading (and only reading,
// without -p or -f nothing is kept) generated update sequences of about 10
// and 100 MB.
#include <cstdio>
#include <random>
#include <string>

#include "measure.h"

namespace {
// Programs of rules over many predicates, with variables, negation, quoted
// strings, comments and built-ins, until the text reaches the target size.
void generate(const std::string& path, double megabytes) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::mt19937 random(1);
  std::uniform_int_distribution<int> predicate(0, 49999);
  std::size_t written = 0;
  const auto target = static_cast<std::size_t>(megabytes * 1e6);
  int rule = 0;
  while (written < target) {
    std::string block = "{\n% program\n";
    for (int i = 0; i < 5000; ++i, ++rule) {
      int p = predicate(random), q = predicate(random), r = predicate(random);
      block += "p" + std::to_string(p) + "(X, Y) :- q" + std::to_string(q) + "(X, Z), r" + std::to_string(r) +
               "(Z, Y), not -s" + std::to_string(p % 97) + "(X), X != Y.\n";
      block += "q" + std::to_string(q) + "(c" + std::to_string(rule) + ", \"value " + std::to_string(rule) + "\").\n";
    }
    block += "}\n";
    std::fwrite(block.data(), 1, block.size(), file);
    written += block.size();
  }
  std::fclose(file);
}
}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // show each size as it finishes
  std::printf("%-10s %10s %10s %12s %14s\n", "input", "MB", "seconds", "MB/s", "peak MB");
  ScratchFiles scratch;
  for (double megabytes : {10.0, 100.0}) {
    std::string path = scratch.path("read.lp");
    generate(path, megabytes);
    // An unsafe rule in a last program is a counted error, so the run stops
    // once everything is read.
    std::FILE* file = std::fopen(path.c_str(), "a");
    std::fputs("{ stop(X). }\n", file);  // unsafe: the run ends after reading
    std::fclose(file);
    // Status 1 and nothing else: the whole input was read up to that rule.
    Measurement m = measureRun({binaryDir() + "/evo", "-silent", path}, {1});
    double size = fileMegabytes(path);
    std::printf("%-10s %10.1f %10.2f %12.1f %14.1f\n", megabytes < 50 ? "10 MB" : "100 MB", size, m.seconds,
                size / m.seconds, static_cast<double>(m.peakKilobytes) / 1024.0);
    std::remove(path.c_str());
  }
}
