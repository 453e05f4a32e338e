/*
 * Runs benchmark commands as child processes, turns their exit status and resource usage into a
 * Measurement, and also supplies scratch directories and generated input. Timed runs share one
 * start and one conversion step; between them, one path simply blocks until the child ends, while
 * the other polls it and samples the memory of its process tree. The checked variants end the
 * benchmark on an unexpected status. Because that exit skips the destructors of local objects,
 * live scratch directories are also kept in a shared list that an exit handler clears.
 */
#include "measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "support/child_process.h"

namespace {
// Standard input is the benchmark's own; a command is found on PATH.
pid_t startCommand(const std::vector<std::string>& argv, const std::string& outputPath) {
  ChildProcess process;
  process.arguments = argv;
  process.searchPath = true;
  process.standardInput = ChildStream{};
  process.standardOutput = ChildStream{outputPath};
  return startChild(process);
}

Measurement finished(std::chrono::steady_clock::time_point start, const ChildExit& end, const struct rusage& usage) {
  Measurement result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // User and system time are added part by part: 1 s 700000 us and 0 s 600000 us give 1 + 1.3 =
  // 2.3 s.
  result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  result.peakKilobytes = usage.ru_maxrss;
  result.status = end.status;
  return result;
}

// Resident kilobytes of pid and of its descendants, found through the
// children lists of all its threads.
long treeKilobytes(pid_t root) {
  // statm counts pages, so pages of 4096 bytes give a factor of 4.
  static const long pageKilobytes = sysconf(_SC_PAGESIZE) / 1024;
  long total = 0;
  std::vector<std::string> pending = {std::to_string(root)};
  while (!pending.empty()) {
    std::string pid = pending.back();
    pending.pop_back();
    std::ifstream statm("/proc/" + pid + "/statm");
    long size = 0, resident = 0;
    // A process that ended after it was listed fails this read and adds nothing. Pages shared
    // between processes count once for each of them.
    if (statm >> size >> resident) total += resident * pageKilobytes;
    std::error_code error;
    // With the error code, a task directory that is already gone gives an empty loop instead of an
    // exception.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", error)) {
      // The kernel lists children under the thread that created them, so reading the main thread
      // alone would miss some.
      std::ifstream children(task.path() / "children");
      for (std::string child; children >> child;) pending.push_back(child);
    }
  }
  return total;
}
}  // namespace

Measurement measureTree(const std::vector<std::string>& argv, const std::string& outputPath) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = startCommand(argv, outputPath);
  long peak = 0;
  struct rusage usage {};
  std::optional<ChildExit> end;
  while (!(end = childEnded(child, &usage))) {
    peak = std::max(peak, treeKilobytes(child));
    // The pause limits the sampling load, but the end of the child is noticed only at the next
    // poll, so the measured time can be about 5 ms too long.
    usleep(5000);
  }
  Measurement result = finished(start, *end, usage);
  // Sampling can miss a short peak, or a whole short run. With 900 sampled and 1200 reported by
  // the kernel for the process, the result is 1200.
  result.treePeakKilobytes = std::max(peak, result.peakKilobytes);
  return result;
}

namespace {
// result, or the end of the benchmark with a message when its status is not
// among the accepted ones.
Measurement acceptedOrEnd(const Measurement& result, const std::vector<std::string>& argv,
                          std::initializer_list<int> accepted) {
  for (int status : accepted) {
    if (result.status == status) return result;
  }
  std::string command;
  for (const auto& word : argv) command += (command.empty() ? "" : " ") + word;
  std::fprintf(stderr, "benchmark run failed with status %d: %s\n", result.status, command.c_str());
  std::exit(1);
}
}  // namespace

Measurement measureTreeRun(const std::vector<std::string>& argv, std::initializer_list<int> accepted,
                           const std::string& outputPath) {
  return acceptedOrEnd(measureTree(argv, outputPath), argv, accepted);
}

Measurement measure(const std::vector<std::string>& argv, const std::string& outputPath) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = startCommand(argv, outputPath);
  struct rusage usage {};
  ChildExit end = waitForChild(child, &usage);
  return finished(start, end, usage);
}

Measurement measureRun(const std::vector<std::string>& argv, std::initializer_list<int> accepted,
                       const std::string& outputPath) {
  return acceptedOrEnd(measure(argv, outputPath), argv, accepted);
}

namespace {
// Scratch directories still in use, removed also when a failed run ends the
// benchmark early.
std::vector<std::string>& liveScratch() {
  static std::vector<std::string> directories;
  return directories;
}

void removeLiveScratch() {
  for (const auto& directory : liveScratch()) std::filesystem::remove_all(directory);
  liveScratch().clear();
}
}  // namespace

ScratchFiles::ScratchFiles() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so pattern holds the
  // real name afterwards.
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/evo-bench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("benchmark scratch directory");
    std::exit(1);
  }
  directory = pattern;
  liveScratch().push_back(directory);  // constructed before the handler is registered, so it outlives it
  // A static initializer runs once, so several ScratchFiles still register a single handler.
  static const bool registered = std::atexit(removeLiveScratch) == 0;
  (void)registered;
}

ScratchFiles::~ScratchFiles() {
  std::filesystem::remove_all(directory);
  // Leaves the exit handler only the directories whose owners were never destroyed.
  std::erase(liveScratch(), directory);
}

long countLinesStartingWith(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  long count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(prefix)) ++count;
  }
  return count;
}

std::string binaryDir() { return EVO_BINARY_DIR; }

void writeText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

double fileMegabytes(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  // Units of 10^6 bytes: 2,500,000 bytes give 2.5.
  return static_cast<double>(info.st_size) / 1e6;
}

namespace {
// The number alone fixes arity and sign, so a predicate looks the same wherever it occurs: 7 gives
// p7(X,Y,Z), 10 gives -p10(X,Y) and 20 gives -p20. variables needs three entries.
std::string sequenceAtom(int predicate, const char* const* variables) {
  int arity = predicate % 4;
  std::string text = (predicate % 5 == 0 ? "-p" : "p") + std::to_string(predicate);
  if (arity == 0) return text;
  text += "(";
  for (int i = 0; i < arity; ++i) text += (i ? "," : "") + std::string(variables[i]);
  return text + ")";
}
}  // namespace

void writeWhenFull(std::FILE* file, std::string& block) {
  if (block.size() <= (1 << 20)) return;
  std::fwrite(block.data(), 1, block.size(), file);
  block.clear();
}

void writeRuleSequence(const std::string& path, int rules, int predicates) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  // The fixed seed makes the sequence repeatable.
  std::mt19937 random(2);
  std::uniform_int_distribution<int> pick(0, predicates - 1);
  static const char* const xyz[] = {"X", "Y", "Z"};
  static const char* const abc[] = {"a", "b", "c"};
  for (int program = 0; program < 10; ++program) {
    std::string block = "{\n";
    for (int rule = 0; rule < rules; ++rule) {
      int head = pick(random);
      if (rule % 3 == 0) {
        block += sequenceAtom(head, abc) + ".\n";
      } else {
        // The first body atom carries every variable, so the rule is safe.
        int body = (pick(random) / 4) * 4 + 3;
        // A pick of 10 becomes 10 / 4 * 4 + 3 = 11, which has arity 3. When predicates is a
        // multiple of four, the result stays below it and the remainder changes nothing.
        block += sequenceAtom(head, xyz) + " :- " + sequenceAtom(body % predicates, xyz) + ", not " +
                 sequenceAtom(pick(random), xyz) + ".\n";
      }
      writeWhenFull(file, block);
    }
    block += "}\n";
    // Writes what is left since the last flush, including the closing brace.
    std::fwrite(block.data(), 1, block.size(), file);
  }
  std::fclose(file);
}
