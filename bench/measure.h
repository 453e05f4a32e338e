#pragma once
// Running a command for the benchmarks: wall time, CPU time and peak memory
// of the process itself (not of its children).
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

struct Measurement {
  double seconds = 0;
  double cpuSeconds = 0;
  long peakKilobytes = 0;
  int status = 0;
  // measureTree only: the largest sum of the resident sizes of the process
  // and all its descendants, sampled every few milliseconds.
  long treePeakKilobytes = 0;
};

// Runs argv with standard output sent to outputPath ("/dev/null" to drop it).
Measurement measure(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null");
// The same, also sampling the memory of the whole process tree (evo, the
// bundled solver and its clingo).
Measurement measureTree(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null");
// measure, and ends the benchmark with a message unless the run ended with
// one of the accepted statuses: a run that fails fast must not look fast.
Measurement measureRun(const std::vector<std::string>& argv, std::initializer_list<int> accepted,
                       const std::string& outputPath = "/dev/null");
// measureTree with the same check.
Measurement measureTreeRun(const std::vector<std::string>& argv, std::initializer_list<int> accepted,
                           const std::string& outputPath = "/dev/null");

// A directory of this benchmark's own under $TMPDIR (default /tmp) for its
// inputs and outputs, removed with everything in it when the value goes.
struct ScratchFiles {
  std::string directory;
  ScratchFiles();
  ~ScratchFiles();
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  std::string path(const std::string& name) const { return directory + "/" + name; }
};

// How many lines of the file begin with prefix.
long countLinesStartingWith(const std::string& path, const std::string& prefix);

std::string binaryDir();
void writeText(const std::string& path, const std::string& text);
double fileMegabytes(const std::string& path);

// A generated update sequence of 10 programs, each of rules rules over
// predicates predicates (a multiple of four) of arity 0 to 3: every third
// rule a fact, the others with one positive and one default-negated body
// atom. The same arguments give the same file.
void writeRuleSequence(const std::string& path, int rules, int predicates);
// Writes block to file and empties it once it holds over a megabyte, so
// that a large input is never held whole.
void writeWhenFull(std::FILE* file, std::string& block);
