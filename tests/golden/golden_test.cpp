// Runs evo on every generated run (generated_run.cpp) and compares what it
// printed with the records in tests/golden/records.txt, one line per seed:
//   SEED STATUS STDOUT STDERR FILES | ARGUMENTS
// STDOUT, STDERR and FILES are checksums of the normalised text (run_digest.h);
// FILES covers every file the run left in its working directory (the program
// file, kept candidate files) or in its TMPDIR, names and contents.
//
//   EVO_UPDATE_GOLDEN=1 build/evo_golden_tests   rewrites the records from an
//                                                actual run (review the diff)
//   build/evo_golden_tests --dump=SEED DIR       writes the inputs of one run
//                                                and DIR/run.sh, which runs it
//   build/evo_golden_tests --show=SEED           runs one and prints what the
//                                                record is made of
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/generated_run.h"
#include "golden/run_digest.h"
#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {
// Each seed is turned into a run, executed in a directory of its own, normalised and reduced to
// one record line. runAll spreads the runs over threads; the test then compares the lines with the
// stored ones or, with EVO_UPDATE_GOLDEN set, writes them in their place. recordLine gives the
// format for both uses, and mismatch splits the old and the new line with recordParts to name what
// differs. The --dump and --show modes rebuild a run from its seed alone, so they rely on
// generateRun giving the same run for the same seed.
const std::string binaryDir = EVO_BINARY_DIR;
const std::string recordsPath = EVO_GOLDEN_RECORDS;
// Raising it makes the new seeds fail as having no record until the records are rewritten;
// lowering it makes the leftover records fail.
constexpr std::uint64_t seedCount = 500;

// Succeeds only when one write takes the whole text and close reports no error. mode counts just
// when the file is created, less the umask. O_CLOEXEC matters because other worker threads may
// start children while this descriptor is open.
bool writeFile(const fs::path& path, const std::string& text, mode_t mode = 0644) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

std::string withBuildDir(const std::string& argument) {
  std::string text = argument;
  // Each search starts again at the front, so the build directory must not itself contain @BUILD@,
  // or the loop would never end.
  for (std::size_t at; (at = text.find("@BUILD@")) != std::string::npos;) text.replace(at, 7, binaryDir);
  return text;
}

struct Outcome {
  int status = 0;
  std::string out;  // all three normalised
  std::string err;
  std::string files;
};

// Files below dir that are not inputs, sorted, as "NAME\n" + content + "\n".
void listFiles(const fs::path& dir, const std::string& label, const std::set<std::string>& inputs,
               const RunPlaces& places, std::string& listing) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_directory()) continue;
    std::string name = fs::relative(entry.path(), dir).string();
    if (!inputs.count(name)) names.push_back(name);
  }
  // Directory iteration has no fixed order, and the checksum would change with it.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    listing += normaliseOutput(label + name, places) + "\n";
    listing += normaliseOutput(readFile(dir / name), places) + "\n";
  }
}

// Runs evo in runDir/work with TMPDIR runDir/tmp; leaves runDir in place.
Outcome runEvo(const GeneratedRun& run, const fs::path& runDir) {
  const fs::path workDir = runDir / "work";
  const fs::path tmpDir = runDir / "tmp";
  fs::create_directories(workDir);
  fs::create_directories(tmpDir);
  std::set<std::string> inputs;
  for (const auto& file : run.files) {
    writeFile(workDir / file.name, file.text);
    inputs.insert(file.name);
  }
  // The streams are files in runDir itself, outside work and tmp, so they do not show up in the
  // listing. Without input evo reads /dev/null and not the test's own standard input.
  const std::string inPath = run.feedsStandardInput ? (runDir / "stdin").string() : "/dev/null";
  if (run.feedsStandardInput) writeFile(inPath, run.standardInput);
  const std::string outPath = (runDir / "stdout").string();
  const std::string errPath = (runDir / "stderr").string();

  std::vector<std::string> arguments = {binaryDir + "/evo"};
  for (const auto& argument : run.arguments) arguments.push_back(withBuildDir(argument));
  // A pending alarm survives exec, so after 120 seconds SIGALRM reaches evo itself and not the
  // test.
  ChildExit end = waitForChild(startChild({.arguments = arguments,
                                           .directory = workDir,
                                           .environment = {{"TMPDIR", tmpDir.string()}},
                                           .standardInput = {inPath},
                                           .standardOutput = {outPath},
                                           .standardError = {errPath},
                                           // a hanging run fails instead of stalling the suite
                                           .beforeExec = [] { alarm(120); }}));
  Outcome outcome;
  outcome.status = end.status;
  if (outcome.status < 0) return outcome;
  const RunPlaces places{workDir.string(), tmpDir.string(), binaryDir};
  outcome.out = normaliseOutput(readFile(outPath), places);
  outcome.err = normaliseOutput(readFile(errPath), places);
  listFiles(workDir, "", inputs, places, outcome.files);
  listFiles(tmpDir, tmpDir.string() + "/", {}, places, outcome.files);
  return outcome;
}

// Takes the arguments with @BUILD@ unreplaced, so this part of a record does not depend on where
// the build lies. The order of the parts is shared with recordParts and with the names in
// mismatch.
std::string recordLine(const GeneratedRun& run, const Outcome& outcome) {
  return std::to_string(run.seed) + " " + std::to_string(outcome.status) + " " + checksumText(checksum(outcome.out)) +
         " " + checksumText(checksum(outcome.err)) + " " + checksumText(checksum(outcome.files)) + " | " +
         argumentLine(run.arguments);
}

// mkdtemp fills in the X characters in place and creates the directory; an empty path tells the
// caller it failed.
fs::path makeScratch() {
  std::string pattern = (fs::temp_directory_path() / "evo-golden-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

std::vector<Outcome> runAll(const std::vector<GeneratedRun>& runs, const fs::path& scratch) {
  // Sized up front, so each thread writes to its own element without a lock and the results stay
  // in the order of runs.
  std::vector<Outcome> outcomes(runs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter hands out each index once, and a thread stops at the first index past the
    // end. With 500 runs and 8 threads the last values drawn are 500 to 507.
    for (std::size_t i; (i = next++) < runs.size();) {
      const fs::path runDir = scratch / std::to_string(runs[i].seed);
      outcomes[i] = runEvo(runs[i], runDir);
      std::error_code ignored;
      fs::remove_all(runDir, ignored);
    }
  };
  // hardware_concurrency may return 0 when the number is unknown: 0 becomes 1, 4 stays 4 and 32
  // becomes 8.
  std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < threads; ++i) workers.emplace_back(work);
  // The threads hold references to locals of this function, so they must end before it returns.
  for (auto& worker : workers) worker.join();
  return outcomes;
}

const char* recordsHeader =
    "# What evo printed for each generated run of tests/golden (see golden_test.cpp):\n"
    "#   SEED STATUS STDOUT STDERR FILES | ARGUMENTS\n"
    "# with 64-bit FNV-1a checksums of the normalised texts. After a deliberate\n"
    "# change of behaviour, rewrite with EVO_UPDATE_GOLDEN=1 build/evo_golden_tests\n"
    "# and review the diff.\n";

std::map<std::uint64_t, std::string> readRecords() {
  std::map<std::uint64_t, std::string> records;
  std::istringstream lines(readFile(recordsPath));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // A line without a leading number gets key 0, which the test reports as a seed that is not
    // generated. Of two lines for one seed the later counts.
    records[std::strtoull(line.c_str(), nullptr, 10)] = line;
  }
  return records;
}

// "STATUS STDOUT STDERR FILES | ARGUMENTS" split into its parts.
std::vector<std::string> recordParts(const std::string& line) {
  // The seed is kept as the first part, so "7 0 a b c | -min in.lp" gives 7, 0, a, b, c and "-min
  // in.lp". The arguments start after the first bar, and later bars belong to them.
  std::vector<std::string> parts;
  std::istringstream words(line);
  std::string word;
  for (int i = 0; i < 5 && words >> word; ++i) parts.push_back(word);
  std::size_t bar = line.find(" | ");
  parts.push_back(bar == std::string::npos ? "" : line.substr(bar + 3));
  return parts;
}

std::string excerpt(const std::string& text) {
  constexpr std::size_t limit = 3000;
  if (text.size() <= limit) return text;
  return text.substr(0, limit) + "\n[... " + std::to_string(text.size() - limit) + " more bytes]\n";
}

std::string describeRun(const GeneratedRun& run) {
  std::string text = "  evo " + argumentLine(run.arguments) + "\n";
  for (const auto& file : run.files) text += "  --- " + file.name + "\n" + excerpt(file.text);
  if (run.feedsStandardInput) text += "  --- standard input\n" + excerpt(run.standardInput);
  return text;
}

// Returns an empty string when the run matches its record. Both sides go through recordParts, so
// equal positions mean equal fields.
std::string mismatch(const GeneratedRun& run, const Outcome& outcome, const std::string& expected) {
  std::vector<std::string> want = recordParts(expected);
  std::vector<std::string> have = recordParts(recordLine(run, outcome));
  static const char* names[] = {"seed", "status", "stdout", "stderr", "files", "arguments"};
  std::string differing;
  // Starts at 1 because the record was found by its seed. A part missing from a cut-short record
  // counts as different.
  for (std::size_t i = 1; i < have.size(); ++i) {
    if (i >= want.size() || want[i] != have[i]) differing += std::string(differing.empty() ? "" : ", ") + names[i];
  }
  if (differing.empty()) return "";
  std::string text = "seed " + std::to_string(run.seed) + " differs in " + differing +
                     (differing.find("arguments") != std::string::npos ? " (the generator changed)" : "") + "\n";
  if (outcome.err.find("@TEMP@") != std::string::npos) {
    text +=
        "  (a message names a temporary file: while evo makes them in /tmp, another test run may have "
        "removed it; rerun before chasing it)\n";
  }
  text += "  expected: " + expected + "\n  actual:   " + recordLine(run, outcome) + "\n";
  text += describeRun(run);
  text += "  --- status " + std::to_string(outcome.status) + "\n  --- stdout\n" + excerpt(outcome.out) +
          "  --- stderr\n" + excerpt(outcome.err) + "  --- files\n" + excerpt(outcome.files);
  text += "  (reproduce: build/evo_golden_tests --dump=" + std::to_string(run.seed) + " DIR)\n";
  return text;
}

// How often each option occurs, values of -FB=, -FC= and -o= left out.
std::string optionCounts(const std::vector<GeneratedRun>& runs) {
  std::map<std::string, std::size_t> counts;
  for (const auto& run : runs) {
    for (const auto& argument : run.arguments) {
      if (!argument.starts_with("-")) continue;
      std::string key = argument;
      if (key.starts_with("-FB=") || key.starts_with("-FC=") || key.starts_with("-o=")) key = key.substr(0, 4);
      ++counts[key];
    }
  }
  std::string text;
  for (const auto& [option, count] : counts) text += " " + option + ":" + std::to_string(count);
  return text;
}

TEST(Golden, ReproducesEveryRecord) {
  std::vector<GeneratedRun> runs;
  for (std::uint64_t seed = 1; seed <= seedCount; ++seed) runs.push_back(generateRun(seed));
  const fs::path scratch = makeScratch();
  ASSERT_FALSE(scratch.empty()) << "cannot make a scratch directory";
  auto started = std::chrono::steady_clock::now();
  std::vector<Outcome> outcomes = runAll(runs, scratch);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << runs.size() << " runs in " << seconds << " s; options:" << optionCounts(runs) << "\n";

  // Being set is enough: EVO_UPDATE_GOLDEN=0 rewrites the records too. The whole file is replaced
  // in seed order and nothing is compared.
  if (std::getenv("EVO_UPDATE_GOLDEN") != nullptr) {
    std::string text = recordsHeader;
    for (std::size_t i = 0; i < runs.size(); ++i) text += recordLine(runs[i], outcomes[i]) + "\n";
    ASSERT_TRUE(writeFile(recordsPath, text)) << "cannot write " << recordsPath;
    std::cout << "wrote " << runs.size() << " records to " << recordsPath << "\n";
    return;
  }

  std::map<std::uint64_t, std::string> records = readRecords();
  ASSERT_FALSE(records.empty()) << "no records in " << recordsPath;
  std::size_t failures = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    auto found = records.find(runs[i].seed);
    std::string problem = found == records.end() ? "seed " + std::to_string(runs[i].seed) + ": no record\n"
                                                 : mismatch(runs[i], outcomes[i], found->second);
    if (problem.empty()) continue;
    if (++failures <= 10) ADD_FAILURE() << problem;
  }
  // The loop above looks up generated seeds only, so a surplus record would go unnoticed without
  // this one.
  for (const auto& [seed, line] : records) {
    if (seed < 1 || seed > seedCount) ADD_FAILURE() << "record of a seed that is not generated: " << line;
  }
  EXPECT_EQ(failures, 0u) << "runs that differ from their records (at most 10 shown); after a deliberate change, "
                             "EVO_UPDATE_GOLDEN=1 build/evo_golden_tests";
}

// Takes the text only if strtoull used it to the end: 12 passes, 12x does not. Empty text needs
// its own test, as its end is reached without a digit.
bool parseSeed(const std::string& text, std::uint64_t& seed) {
  char* end = nullptr;
  seed = std::strtoull(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0';
}

// Runs nothing itself. Inputs, stdin, run.sh and its tmp directory share dir, where runEvo keeps
// work and tmp apart.
int dumpRun(std::uint64_t seed, const fs::path& dir) {
  GeneratedRun run = generateRun(seed);
  std::error_code error;
  fs::create_directories(dir, error);
  for (const auto& file : run.files) {
    if (!writeFile(dir / file.name, file.text)) {
      std::cerr << "cannot write " << (dir / file.name).string() << "\n";
      return 1;
    }
  }
  std::string script = "#!/bin/sh\n# Golden run " + std::to_string(seed) + ", with its own TMPDIR.\n";
  // Changing to the script's own directory lets it be called from anywhere, as inputs are named
  // relative to it. exec makes evo's exit status that of the script.
  script += "cd \"$(dirname \"$0\")\" && mkdir -p tmp && TMPDIR=\"$PWD/tmp\" exec " +
            argumentLine({binaryDir + "/evo"}) + " " + argumentLine(run.arguments) + " <" +
            (run.feedsStandardInput ? " stdin" : " /dev/null") + "\n";
  for (std::size_t at; (at = script.find("@BUILD@")) != std::string::npos;) script.replace(at, 7, binaryDir);
  if (run.feedsStandardInput) writeFile(dir / "stdin", run.standardInput);
  writeFile(dir / "run.sh", script, 0755);
  std::cout << (dir / "run.sh").string() << ": evo " << argumentLine(run.arguments) << "\n";
  return 0;
}

// Prints the normalised texts in full, while describeRun cuts long inputs. The result is 0
// whatever status evo had; 1 means no scratch directory.
int showRun(std::uint64_t seed) {
  GeneratedRun run = generateRun(seed);
  const fs::path scratch = makeScratch();
  if (scratch.empty()) return 1;
  Outcome outcome = runEvo(run, scratch / "run");
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  std::cout << recordLine(run, outcome) << "\n"
            << describeRun(run) << "  --- status " << outcome.status << "\n  --- stdout\n"
            << outcome.out << "  --- stderr\n"
            << outcome.err << "  --- files\n"
            << outcome.files;
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    std::uint64_t seed = 0;
    // Handled before GoogleTest sees the arguments. A --dump without a directory or with a
    // malformed seed matches neither branch and falls through to the ordinary test run.
    if (argument.starts_with("--dump=") && i + 1 < argc && parseSeed(argument.substr(7), seed)) {
      return dumpRun(seed, argv[i + 1]);
    }
    if (argument.starts_with("--show=") && parseSeed(argument.substr(7), seed)) return showRun(seed);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
