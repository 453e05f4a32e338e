// Rewriting and writing: `evo -f=...` on generated update sequences of 10
// programs with 100,000 rules each over 50,000 predicates of arity 0 to 3,
// at 1x, 2x and 4x that size; prints time and peak memory.
#include <cstdio>
#include <random>
#include <string>

#include "measure.h"

namespace {
std::string atom(int predicate, const char* const* variables) {
  int arity = predicate % 4;
  std::string text = (predicate % 5 == 0 ? "-p" : "p") + std::to_string(predicate);
  if (arity == 0) return text;
  text += "(";
  for (int i = 0; i < arity; ++i) text += (i ? "," : "") + std::string(variables[i]);
  return text + ")";
}

void generate(const std::string& path, int scale) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::mt19937 random(2);
  const int predicates = 50000 * scale;
  std::uniform_int_distribution<int> pick(0, predicates - 1);
  static const char* const xyz[] = {"X", "Y", "Z"};
  static const char* const abc[] = {"a", "b", "c"};
  for (int program = 0; program < 10; ++program) {
    std::string block = "{\n";
    for (int rule = 0; rule < 100000 * scale; ++rule) {
      int head = pick(random);
      if (rule % 3 == 0) {
        block += atom(head, abc) + ".\n";
      } else {
        // The first body atom carries every variable, so the rule is safe.
        int body = (pick(random) / 4) * 4 + 3;
        block += atom(head, xyz) + " :- " + atom(body % predicates, xyz) + ", not " + atom(pick(random), xyz) +
                 ".\n";
      }
    }
    block += "}\n";
    std::fwrite(block.data(), 1, block.size(), file);
  }
  std::fclose(file);
}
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
