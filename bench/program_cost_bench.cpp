// Program cost: a sequence of many one-rule programs ({ a. } and { -a. }
// alternating, 7.5 bytes a program) against the same rules in one program,
// with the rewritten program kept (-f=), on the default threads and on one.
// Prints evo's peak memory, its ratio to the input's size (the aim: within
// ten times the input at 10^6 programs) and the bytes a program costs beside
// the rules it holds: (peak of the sequence - peak of the one program) / N.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "measure.h"

namespace {
void writePrograms(const std::string& path, long programs, bool oneProgram) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (oneProgram) std::fputs("{\n", file);
  for (long at = 0; at < programs; ++at) {
    const char* rule = at % 2 == 0 ? "a." : "-a.";
    if (oneProgram) {
      std::fprintf(file, "  %s\n", rule);
    } else {
      std::fprintf(file, "{ %s }\n", rule);
    }
  }
  if (oneProgram) std::fputs("}\n", file);
  std::fclose(file);
}

double megabytes(long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; }
}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ScratchFiles scratch;
  const std::string many = scratch.path("many.lp");
  const std::string one = scratch.path("one.lp");
  const std::string output = scratch.path("out.lp");
  std::printf("| programs | threads | input MB | peak MB | peak / input | one program's peak MB | bytes a program |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (long programs : {10000L, 100000L, 1000000L}) {
    writePrograms(many, programs, false);
    writePrograms(one, programs, true);
    for (const char* threads : {"", "1"}) {
      if (*threads != 0) {
        setenv("EVO_THREADS", threads, 1);
      } else {
        unsetenv("EVO_THREADS");
      }
      const std::vector<std::string> run = {binaryDir() + "/evo", "-silent", "-f=" + output};
      std::vector<std::string> sequence = run, single = run;
      sequence.push_back(many);
      single.push_back(one);
      // Paired: the reference beside each run, the order swapped each round;
      // the smallest of three rounds of each (peaks vary with the threads).
      long manyPeak = 0, onePeak = 0;
      for (int round = 0; round < 3; ++round) {
        Measurement first = measureRun(round % 2 == 0 ? sequence : single, {0});
        Measurement second = measureRun(round % 2 == 0 ? single : sequence, {0});
        const long sequencePeak = round % 2 == 0 ? first.peakKilobytes : second.peakKilobytes;
        const long singlePeak = round % 2 == 0 ? second.peakKilobytes : first.peakKilobytes;
        if (round == 0 || sequencePeak < manyPeak) manyPeak = sequencePeak;
        if (round == 0 || singlePeak < onePeak) onePeak = singlePeak;
      }
      const double input = fileMegabytes(many);
      std::printf("| %ld | %s | %.1f | %.1f | %.1f | %.1f | %.0f |\n", programs, *threads != 0 ? threads : "default",
                  input, megabytes(manyPeak), megabytes(manyPeak) / input, megabytes(onePeak),
                  static_cast<double>(manyPeak - onePeak) * 1024.0 / static_cast<double>(programs));
    }
  }
}
