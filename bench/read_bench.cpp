// Reading and checking: throughput and peak memory of `evo` reading (and
// only reading: a last program with an unsafe rule ends the run once
// everything is read) generated inputs of four shapes:
//   mixed   rules over many predicates with variables, negation, quoted
//           strings, comments and built-ins (10 and 100 MB);
//   rules   the first-order update sequences of throughput_bench (3, 30 MB);
//   facts   one program of 4x10^5 facts f<i mod 1000>(c<i>), the knowledge
//           base of lean_bench;
//   ranges  facts written with intervals and pools (30 MB), beside the same
//           facts written out one by one, read in the same run: the time of
//           the first against the second.
// For each: MB/s, peak memory against the input, bytes of peak memory per
// statement read (over the peak of reading an empty input, measured in the
// same run) and the time of `cat` over the input as the reference. Each
// run's one message (the unsafe rule) goes to standard error.
#include <cstdio>
#include <random>
#include <string>

#include "measure.h"

namespace {
// Programs of rules over many predicates, with variables, negation, quoted
// strings, comments and built-ins, until the text reaches the target size.
long writeMixed(const std::string& path, double megabytes) {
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
  return 2L * rule;
}

// About megabytes of throughput_bench's input; the statements written.
long writeRules(const std::string& path, double megabytes) {
  const int rules = static_cast<int>(100000 * megabytes / 33.5);
  writeRuleSequence(path, rules, rules / 8 * 4 > 4 ? rules / 8 * 4 : 4);
  return 10L * rules;
}

long writeFacts(const std::string& path, long facts) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::string block = "{\n";
  for (long i = 0; i < facts; ++i) {
    block += "f" + std::to_string(i % 1000) + "(c" + std::to_string(i) + ").\n";
    writeWhenFull(file, block);
  }
  block += "}\n";
  std::fwrite(block.data(), 1, block.size(), file);
  std::fclose(file);
  return facts;
}

// About megabytes of facts with pools and intervals, p<k>(c<i>;c<i+1>) and
// q<k>(c<i>, 1..3), or (writtenOut) the same facts one by one; the facts.
long writeRanges(const std::string& path, double megabytes, bool writtenOut) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::string block = "{\n";
  long facts = 0;
  const auto target = static_cast<std::size_t>(megabytes * 1e6);
  std::size_t ranged = 0;  // the size the ranged text has reached
  for (long i = 0; ranged < target; ++i) {
    const std::string k = std::to_string(i % 1000), c = "c" + std::to_string(i), d = "c" + std::to_string(i + 1);
    const std::string pool = "p" + k + "(" + c + ";" + d + ").\n", interval = "q" + k + "(" + c + ", 1..3).\n";
    ranged += pool.size() + interval.size();
    if (writtenOut) {
      block += "p" + k + "(" + c + ").\np" + k + "(" + d + ").\n";
      for (int n = 1; n <= 3; ++n) block += "q" + k + "(" + c + ", " + std::to_string(n) + ").\n";
    } else {
      block += pool + interval;
    }
    facts += 5;
    writeWhenFull(file, block);
  }
  block += "}\n";
  std::fwrite(block.data(), 1, block.size(), file);
  std::fclose(file);
  return facts;
}

// An unsafe rule in a last program is a counted error, so the run stops
// once everything is read.
void appendStop(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "a");
  std::fputs("{ stop(X). }\n", file);
  std::fclose(file);
}

// Status 1 and nothing else: the whole input was read up to that rule. The
// fastest of three runs, since a shared machine slows single runs a lot.
Measurement readOnly(const std::string& path) {
  Measurement best;
  for (int run = 0; run < 3; ++run) {
    Measurement m = measureRun({binaryDir() + "/evo", "-silent", path}, {1}, "/dev/null");
    if (run == 0 || m.seconds < best.seconds) best = m;
  }
  return best;
}
}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // show each size as it finishes
  ScratchFiles scratch;
  const std::string empty = scratch.path("empty.lp");
  writeText(empty, "");
  appendStop(empty);
  const long basePeakKilobytes = readOnly(empty).peakKilobytes;
  std::printf("%-14s %8s %11s %8s %8s %9s %8s %12s %8s\n", "input", "MB", "statements", "seconds", "MB/s", "peak MB",
              "peak x", "B/statement", "cat s");
  struct Input {
    const char* label;
    int shape;  // 0 mixed, 1 rules, 2 facts
    double size;
  };
  for (Input input : {Input{"mixed 10 MB", 0, 10}, Input{"mixed 100 MB", 0, 100}, Input{"rules 3 MB", 1, 3},
                      Input{"rules 30 MB", 1, 30}, Input{"facts 4x10^5", 2, 400000}}) {
    std::string path = scratch.path("read.lp");
    long statements = input.shape == 0   ? writeMixed(path, input.size)
                      : input.shape == 1 ? writeRules(path, input.size)
                                         : writeFacts(path, static_cast<long>(input.size));
    appendStop(path);
    Measurement cat = measureRun({"cat", path}, {0});
    Measurement m = readOnly(path);
    double size = fileMegabytes(path);
    double peak = static_cast<double>(m.peakKilobytes) / 1024.0;
    double perStatement = static_cast<double>(m.peakKilobytes - basePeakKilobytes) * 1024.0 / static_cast<double>(statements);
    std::printf("%-14s %8.1f %11ld %8.2f %8.1f %9.1f %8.1f %12.0f %8.2f\n", input.label, size, statements, m.seconds,
                size / m.seconds, peak, peak / size, perStatement, cat.seconds);
    std::remove(path.c_str());
  }

  std::printf("\n%-22s %8s %11s %8s %9s\n", "input", "MB", "facts", "seconds", "peak MB");
  double seconds[2] = {0, 0};
  for (bool writtenOut : {false, true}) {
    std::string path = scratch.path("ranges.lp");
    long facts = writeRanges(path, 30, writtenOut);
    appendStop(path);
    Measurement m = readOnly(path);
    seconds[writtenOut ? 1 : 0] = m.seconds;
    std::printf("%-22s %8.1f %11ld %8.2f %9.1f\n", writtenOut ? "the facts written out" : "ranges 30 MB",
                fileMegabytes(path), facts, m.seconds, static_cast<double>(m.peakKilobytes) / 1024.0);
    std::remove(path.c_str());
  }
  std::printf("ranges / written out: %.2f\n", seconds[0] / seconds[1]);
}
