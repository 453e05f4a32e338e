// Scale: reading an input of 1 GB (the run stops after reading, as in
// read_bench), and reading an answer set of 10^7 atoms from a stand-in
// solver; prints time and peak memory of evo for each.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "measure.h"

namespace {
void generateInput(const std::string& path, double megabytes) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  const auto target = static_cast<std::size_t>(megabytes * 1e6);
  std::size_t written = 0;
  for (int block = 0; written < target; ++block) {
    std::string text = "{\n";
    for (int i = 0; i < 10000; ++i) {
      std::string n = std::to_string(block * 10000 + i);
      text += "p" + std::to_string(i % 5000) + "(X, Y) :- q" + std::to_string(i % 7000) + "(X, c" + n +
              "), not r(Y, X), s(Y).\n";
    }
    text += "}\n";
    std::fwrite(text.data(), 1, text.size(), file);
    written += text.size();
  }
  std::fputs("{ stop(X). }\n", file);  // unsafe: the run ends after reading
  std::fclose(file);
}
// The atoms of the one answer-set line in path: its ", " separators plus one.
long countAtoms(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return 0;
  long atoms = 0;
  bool any = false;
  for (int previous = 0, c; (c = std::fgetc(file)) != EOF; previous = c) {
    if (c == ' ' && previous == ',') ++atoms;
    if (c != '{' && c != '}' && c != '\n') any = true;
  }
  std::fclose(file);
  return any ? atoms + 1 : 0;
}
}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ScratchFiles scratch;
  const std::string input = scratch.path("scale.lp");
  for (double megabytes : {250.0, 1000.0}) {
    generateInput(input, megabytes);
    // Status 1 and nothing else: the whole input was read up to that rule.
    Measurement m = measureRun({binaryDir() + "/evo", "-silent", input}, {1});
    std::printf("input %7.1f MB: %6.1f s, peak %8.1f MB, status %d\n", fileMegabytes(input), m.seconds,
                static_cast<double>(m.peakKilobytes) / 1024.0, m.status);
  }
  std::remove(input.c_str());

  const std::string program = scratch.path("answer.lp");
  const std::string solver = scratch.path("solver");
  const std::string output = scratch.path("out");
  writeText(program, "p(a, 1).\n");
  for (long atoms : {1000000L, 10000000L}) {
    writeText(solver, "#!/bin/sh\nawk 'BEGIN { printf \"{\"; for (i = 0; i < " + std::to_string(atoms) +
                          "; i++) printf \"p(x%d, %d), \", i, i; print \"q}\" }'\n");
    std::error_code error;
    std::filesystem::permissions(solver, std::filesystem::perms::owner_all, error);
    if (error) return 1;
    Measurement m = measureRun({binaryDir() + "/evo", "-silent", "-p=" + solver, program}, {0}, output);
    long printed = countAtoms(output);
    if (printed != atoms + 1) {
      std::fprintf(stderr, "evo printed %ld atoms, expected %ld\n", printed, atoms + 1);
      return 1;
    }
    std::printf("answer set of %ld atoms: %6.1f s, peak %8.1f MB, %.1f MB printed, %ld atoms counted\n", atoms,
                m.seconds, static_cast<double>(m.peakKilobytes) / 1024.0, fileMegabytes(output), printed);
  }
}
