// Throughput of read, check, rewrite and write: `evo -silent -f=OUT INPUT` on
// generated update sequences of about 3, 30 and 300 MB and 1 GB, shaped like
// the 1x input of rewrite_bench (10 programs of first-order rules, arity 0
// to 3, half as many predicates as rules per program) and grown in both.
// For each size: MB of input per second, time per MB against the smallest
// size, peak memory against the input, and the time of `cat` over the input
// and over the output as the reference of the same run. Also for
// reference, the time of writing a new file of the output's size in blocks
// of 1 MB ("dd out s"): what the system alone takes to put that much text
// into its page cache, which on a virtual machine that backs memory lazily
// grows faster than the size once gigabytes are written.
//
// A shared machine's speed drifts by a fifth and more within a minute, and
// a single run of a large size spans much of that. So each run of a larger
// size is paired with the smallest size run just before and just after it
// ("ref s": the median of those); its time per MB is against theirs, and
// the table has the median of the runs' times and of these ratios. A size
// runs at least three times and then until its runs took a few seconds (at
// most 15 runs); the table has the largest peak.
//
// Sizes in MB may be given as arguments (`throughput_bench 3 30`) to run
// only those rows; the first one given is the reference of time per MB.
//
// Each evo run gets an address-space limit of EVO_BENCH_MEMORY_GB (default
// 8), so a size that needs more memory ends with "Out of memory" instead of
// crowding the machine; the table says so.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "measure.h"

namespace {
// About megabytes of input: 10 programs of rules.
void generate(const std::string& path, double megabytes) {
  // The 1x input of rewrite_bench: 10 x 100,000 rules in about 33.5 MB.
  const int rules = static_cast<int>(100000 * megabytes / 33.5);
  // A multiple of four, so that every body atom of arity 3 stays one.
  writeRuleSequence(path, rules, rules / 8 * 4 > 4 ? rules / 8 * 4 : 4);
}

double memoryCapGigabytes() {
  const char* text = std::getenv("EVO_BENCH_MEMORY_GB");
  double gigabytes = text != nullptr ? std::atof(text) : 0;
  return gigabytes > 0 ? gigabytes : 8;
}

// Runs argv under the address-space limit; the limit holds for this
// process too until it is lifted again, which is harmless here.
Measurement measureCapped(const std::vector<std::string>& argv, const std::string& output, double gigabytes) {
  struct rlimit original {};
  getrlimit(RLIMIT_AS, &original);
  struct rlimit capped = original;
  capped.rlim_cur = static_cast<rlim_t>(gigabytes * 1024 * 1024 * 1024);
  if (original.rlim_max != RLIM_INFINITY && capped.rlim_cur > original.rlim_max) capped.rlim_cur = original.rlim_max;
  // fork copies the limit into the child; the parent's own use is small.
  setrlimit(RLIMIT_AS, &capped);
  Measurement m = measure(argv, output);
  setrlimit(RLIMIT_AS, &original);
  return m;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One run on a new program file, as every run makes one: writing over an
// existing one costs the file system more.
Measurement measureOnce(const std::vector<std::string>& argv, const std::string& programFile, double gigabytes) {
  std::remove(programFile.c_str());
  return measureCapped(argv, "/dev/null", gigabytes);
}

// Runs until the runs took runSeconds or maxRuns were made, or one failed
// (that one is the result); the median time, the largest peak.
Measurement measureRepeated(const std::vector<std::string>& argv, const std::string& programFile, double gigabytes,
                            double runSeconds, int& runs) {
  constexpr int maxRuns = 15;
  std::vector<double> seconds;
  Measurement result;
  double total = 0;
  for (runs = 0; runs < maxRuns && (runs == 0 || total < runSeconds);) {
    Measurement run = measureOnce(argv, programFile, gigabytes);
    ++runs;
    if (run.status != 0) return run;
    seconds.push_back(run.seconds);
    total += run.seconds;
    result.peakKilobytes = std::max(result.peakKilobytes, run.peakKilobytes);
  }
  result.seconds = median(seconds);
  return result;
}

// A larger size's runs, each between two runs of the reference: the
// median time and ratio of time per MB, the largest peak, the median of
// the reference's times; or the failed run.
struct PairedRuns {
  Measurement run;
  int runs = 0;
  double referenceSeconds = 0;
  double ratio = 0;
};

template <typename Reference>
PairedRuns measurePaired(const std::vector<std::string>& argv, const std::string& programFile, double gigabytes,
                         double megabytes, double referenceMegabytes, Reference reference) {
  constexpr int minRuns = 3, maxRuns = 15;
  constexpr double runSeconds = 2;
  PairedRuns paired;
  std::vector<double> seconds, ratios, references{reference()};
  double total = 0;
  while (paired.runs < maxRuns && (paired.runs < minRuns || total < runSeconds)) {
    Measurement run = measureOnce(argv, programFile, gigabytes);
    ++paired.runs;
    if (run.status != 0) {
      paired.run = run;
      return paired;
    }
    references.push_back(reference());
    const double beside = (references[references.size() - 2] + references.back()) / 2;
    seconds.push_back(run.seconds);
    ratios.push_back((run.seconds / megabytes) / (beside / referenceMegabytes));
    total += run.seconds;
    paired.run.peakKilobytes = std::max(paired.run.peakKilobytes, run.peakKilobytes);
  }
  paired.run.seconds = median(seconds);
  paired.referenceSeconds = median(references);
  paired.ratio = median(ratios);
  return paired;
}
}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // show each size as it finishes
  const double cap = memoryCapGigabytes();
  std::printf("%-8s %9s %9s %5s %9s %9s %7s %8s %10s %9s %9s %9s %9s\n", "size", "input MB", "output MB", "runs",
              "seconds", "MB/s", "ref s", "s/MB x", "peak MB", "peak x", "cat in s", "cat out s", "dd out s");
  ScratchFiles scratch;
  std::vector<double> sizes = {3.0, 30.0, 300.0, 1000.0};
  if (argc > 1) sizes.clear();
  for (int at = 1; at < argc; ++at) sizes.push_back(std::atof(argv[at]));
  // The first size's input and its time, run again beside each later size.
  const std::string reference = scratch.path("reference.lp");
  const std::string referenceOutput = scratch.path("reference.out.lp");
  double referenceMegabytes = 0;
  // A short median: it is run beside every run of the larger sizes.
  auto referenceSeconds = [&] {
    int runs = 0;
    return measureRepeated({binaryDir() + "/evo", "-silent", "-f=" + referenceOutput, reference}, referenceOutput,
                           cap, 0.3, runs)
        .seconds;
  };
  for (double megabytes : sizes) {
    const bool first = referenceMegabytes == 0;
    std::string input = first ? reference : scratch.path("throughput.lp");
    std::string output = scratch.path("throughput.out.lp");
    generate(input, megabytes);
    // The input's own write-back would otherwise run beside the first run.
    if (int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      fsync(fd);
      close(fd);
    }
    const double inputMegabytes = fileMegabytes(input);
    Measurement catInput = measureRun({"cat", input}, {0});
    const std::vector<std::string> command = {binaryDir() + "/evo", "-silent", "-f=" + output, input};
    PairedRuns paired;
    if (first) {
      paired.run = measureRepeated(command, output, cap, 2, paired.runs);
      paired.referenceSeconds = paired.run.seconds;
      paired.ratio = 1;
      referenceMegabytes = inputMegabytes;
    } else {
      paired = measurePaired(command, output, cap, inputMegabytes, referenceMegabytes, referenceSeconds);
    }
    const Measurement& run = paired.run;
    const int runs = paired.runs;
    const std::string size = megabytes >= 1000 ? std::to_string(static_cast<int>(megabytes / 1000)) + " GB"
                                               : std::to_string(static_cast<int>(megabytes)) + " MB";
    if (run.status != 0) {
      // evo's own refusal (status 2, "Out of memory") or any other failure.
      std::printf("%-8s %9.1f %9s %5d %9.2f %9s %7s %8s %10.1f %9s %9.2f %9s %9s  status %d%s\n", size.c_str(),
                  inputMegabytes, "-", runs, run.seconds, "-", "-", "-", static_cast<double>(run.peakKilobytes) / 1024.0,
                  "-", catInput.seconds, "-", "-", run.status, run.status == 2 ? ": out of memory under the cap" : "");
      if (first) return 1;  // no reference for the other sizes
    } else {
      Measurement catOutput = measureRun({"cat", output}, {0});
      const double outputMegabytes = fileMegabytes(output);
      // Gone first, as before each run, so that dd finds the memory evo found.
      std::remove(output.c_str());
      const std::string written = scratch.path("written.out");
      const auto blocks = static_cast<long>(outputMegabytes * 1e6 / (1 << 20)) + 1;
      Measurement writeOutput = measureRun(
          {"dd", "if=/dev/zero", "of=" + written, "bs=1M", "count=" + std::to_string(blocks), "status=none"}, {0});
      std::remove(written.c_str());
      const double peakMegabytes = static_cast<double>(run.peakKilobytes) / 1024.0;
      std::printf("%-8s %9.1f %9.1f %5d %9.3f %9.1f %7.3f %8.2f %10.1f %9.1f %9.2f %9.2f %9.2f\n", size.c_str(),
                  inputMegabytes, outputMegabytes, runs, run.seconds, inputMegabytes / run.seconds,
                  paired.referenceSeconds, paired.ratio, peakMegabytes, peakMegabytes / inputMegabytes,
                  catInput.seconds, catOutput.seconds, writeOutput.seconds);
    }
    if (!first) std::remove(input.c_str());
    std::remove(output.c_str());
  }
  std::printf("evo runs under an address-space limit of %.0f GB (EVO_BENCH_MEMORY_GB)\n", cap);
  return 0;
}
