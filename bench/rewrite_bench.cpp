// Rewriting and writing: `evo -f=...` on generated update sequences of 10
// programs with 100,000 rules each over 50,000 predicates of arity 0 to 3,
// at 1x, 2x and 4x that size; prints time and peak memory.
#include <cstdio>
#include <string>

#include "measure.h"

namespace {
void generate(const std::string& path, int scale) { writeRuleSequence(path, 100000 * scale, 50000 * scale); }
}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // show each size as it finishes
  std::printf("%-6s %10s %10s %10s %12s\n", "scale", "input MB", "output MB", "seconds", "peak MB");
  ScratchFiles scratch;
  for (int scale : {1, 2, 4}) {
    std::string input = scratch.path("rewrite.lp");
    std::string output = scratch.path("rewrite.out.lp");
    generate(input, scale);
    Measurement m = measureRun({binaryDir() + "/evo", "-silent", "-f=" + output, input}, {0});
    std::printf("%-6d %10.1f %10.1f %10.2f %12.1f\n", scale, fileMegabytes(input), fileMegabytes(output), m.seconds,
                static_cast<double>(m.peakKilobytes) / 1024.0);
    std::remove(input.c_str());
    std::remove(output.c_str());
  }
}
