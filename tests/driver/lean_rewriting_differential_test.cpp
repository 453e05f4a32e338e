// The lean rewriting (-O=lean) against the specified one and against the
// brute-force update semantics (support/update_semantics): on seeded random
// update sequences (propositional and first-order, tarn and brook, plain,
// -min and -strict on the single-run path and with -candidates, all answer
// sets, brave and cautious) both rewritings must report the answer sets and
// verdicts of the semantics.
//
// EVO_DIFFERENTIAL_SEEDS sets the seeds per mode (default 300, 100 in
// sanitizer builds).
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"
#include "support/update_semantics.h"

namespace fs = std::filesystem;
using namespace semantics;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// A rejecting rule is shown with one instance whose body holds, found in the
// order the solver lists the atoms; only where it stands is compared.
std::string withoutRejectingInstances(const std::string& line) {
  // Keeps the text before the first "  by " and then, for each rejecting rule, just its "(program
  // ...)" part. For example "r  by a. (program 2)  and b. (program 3)" becomes "r by (program 2)
  // by (program 3)". A line without "  by " comes back unchanged.
  std::size_t by = line.find("  by ");
  if (by == std::string::npos) return line;
  std::string result = line.substr(0, by);
  for (std::size_t at = by; at != std::string::npos;) {
    std::size_t program = line.find("(program ", at);
    if (program == std::string::npos) break;
    std::size_t close = line.find(')', program);
    result += " by " + line.substr(program, close - program + 1);
    at = line.find("  and ", close);
  }
  return result;
}

// What -explain reports, independent of the order in which the solver lists
// answer sets and atoms: per answer set its atoms and its explanation lines,
// each sorted.
std::multiset<std::pair<std::set<std::string>, std::vector<std::string>>> explanations(const Outcome& outcome) {
  // A multiset, so an answer set printed twice does not compare equal to one printed once.
  std::multiset<std::pair<std::set<std::string>, std::vector<std::string>>> blocks;
  std::pair<std::set<std::string>, std::vector<std::string>> block;
  bool open = false;
  std::istringstream stream(outcome.out);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.front() == '{') {
      if (open) blocks.insert(block);
      // Starting a new block also drops lines collected before the first answer set.
      block = {atomsOf(line), {}};
      open = true;
    } else {
      block.second.push_back(withoutRejectingInstances(line));
    }
  }
  // The last block has no following "{" line to store it. Output without answer sets yields an
  // empty result.
  if (open) blocks.insert(block);
  // Elements of a multiset are const, so the lines are sorted in copies and inserted anew.
  auto sorted = blocks;
  blocks.clear();
  for (auto entry : sorted) {
    std::sort(entry.second.begin(), entry.second.end());
    blocks.insert(entry);
  }
  return blocks;
}

// One test instance. The name appears in failure messages and, with other characters replaced, in
// the test's name.
struct Mode {
  const char* name;
  bool firstOrder;
  bool brook;
  Minimality minimality;
};

class LeanRewriting : public testing::TestWithParam<Mode> {};

// Workers draw seeds from a shared counter. For each seed they write a random sequence, compute
// its answer sets by brute force and check the runs of evo against them. Problems are collected as
// text and reported by the main thread after the join.
TEST_P(LeanRewriting, ReportsWhatTheSpecifiedRewritingAndTheSemanticsReport) {
  const Mode mode = GetParam();
  ScratchDirectory scratch = makeScratchDirectory("lean-differential");
  ASSERT_FALSE(scratch.root.empty());
  const unsigned seeds = seedsPerMode();
  std::atomic<unsigned> next{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;

  auto worker = [&](unsigned index) {
    // Each worker has its own folder, because in.lp is overwritten for every seed while other
    // workers are running.
    fs::path dir = scratch.work / std::to_string(index);
    fs::create_directories(dir);
    // The atomic increment gives each seed to one worker. A worker stops at the first number not
    // below seeds.
    for (unsigned seed; (seed = next++) < seeds;) {
      // The two flags add 0 to 3 and the minimality steps by 4, so the modes start the generator
      // differently for the same seed. No clock or thread index enters, so a reported seed can be
      // repeated.
      std::mt19937 random(seed * 6271u + (mode.firstOrder ? 1u : 0u) + (mode.brook ? 2u : 0u) +
                          4u * static_cast<unsigned>(mode.minimality));
      auto sequence = randomSequence(random, mode.firstOrder);
      const std::string input = text(sequence);
      // The unnamed stream closes at the end of the statement, so the file is complete before evo
      // reads it.
      std::ofstream(dir / "in.lp") << input;
      auto expected = expectedAnswerSets(sequence, mode.minimality);

      // Seeds take turns through the three kinds of reasoning, which relies on their values being
      // 0 to 2.
      Reasoning reasoning = static_cast<Reasoning>(seed % 3);
      std::vector<std::string> atoms;
      for (const auto& [atom, id] : groundSequence(sequence).atoms) atoms.push_back(atom);
      // The sequence must have at least one ground atom, since the count is the divisor.
      std::string goal = atoms[seed % atoms.size()];
      std::vector<std::string> arguments = {"-silent"};
      if (mode.minimality == Minimality::Minimal) arguments.push_back("-min");
      if (mode.minimality == Minimality::Strict) arguments.push_back("-strict");
      if (mode.brook) {
        arguments.push_back("-P=brook");
        arguments.push_back("-p=" + binaryDir + "/evo-brook");
      } else {
        arguments.push_back("-p=" + binaryDir + "/evo-tarn");
      }
      if (reasoning == Reasoning::Brave) arguments.push_back("-FB=" + goal);
      if (reasoning == Reasoning::Cautious) arguments.push_back("-FC=" + goal);
      arguments.push_back("in.lp");

      std::vector<std::pair<std::string, std::vector<std::string>>> runs;
      auto lean = arguments;
      // Inserted behind -silent and so ahead of in.lp: the scan takes no options after the first
      // file.
      lean.insert(lean.begin() + 1, "-O=lean");
      runs.emplace_back("specified", arguments);
      runs.emplace_back("lean", lean);
      if (mode.minimality != Minimality::None) {
        // Loops over a copy, since appending to runs while iterating over it would invalidate the
        // iterators. The two runs become four.
        for (auto [name, args] : std::vector(runs)) {
          args.insert(args.begin() + 1, "-candidates");
          runs.emplace_back(name + " -candidates", args);
        }
      }
      // -explain lists the same rejections: a rule that cannot be rejected
      // is never among them.
      if (reasoning == Reasoning::All && mode.minimality == Minimality::None) {
        auto explained = arguments, leanExplained = lean;
        explained.insert(explained.begin() + 1, "-explain");
        leanExplained.insert(leanExplained.begin() + 1, "-explain");
        Outcome specified = runEvo(binaryDir + "/evo", dir, scratch.temporary, explained);
        Outcome leanOutcome = runEvo(binaryDir + "/evo", dir, scratch.temporary, leanExplained);
        // The status is tested too, because two failed runs without output would have equal
        // explanations.
        if (specified.status != 0 || leanOutcome.status != 0 ||
            explanations(specified) != explanations(leanOutcome)) {
          std::lock_guard<std::mutex> lock(failuresLock);
          failures.push_back(std::string(mode.name) + " seed " + std::to_string(seed) +
                             ": -explain differs\n" + specified.out + "-- lean:\n" + leanOutcome.out + input);
        }
      }
      for (const auto& [name, args] : runs) {
        // An empty string means the run agreed with the semantics. The solver runs outside the
        // lock, which is held just to append a failure.
        std::string problem = checkRun(runEvo(binaryDir + "/evo", dir, scratch.temporary, args), expected,
                                       reasoning, goal);
        if (!problem.empty()) {
          std::lock_guard<std::mutex> lock(failuresLock);
          failures.push_back(std::string(mode.name) + " seed " + std::to_string(seed) + " (" + name + "): " +
                             problem + "\n" + input);
        }
      }
    }
  };
  // hardware_concurrency may return 0 when unknown, which gives 2 threads here; 16 cores give 8.
  unsigned threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned index = 0; index < threads; ++index) pool.emplace_back(worker, index);
  for (auto& thread : pool) thread.join();

  // Prints at most five failures in full; the next check reports how many there were.
  for (std::size_t i = 0; i < failures.size() && i < 5; ++i) ADD_FAILURE() << failures[i];
  EXPECT_EQ(failures.size(), 0u);
  // Must come after the join and before the scratch folder is removed.
  EXPECT_EQ(filesBelow(scratch.temporary), std::set<std::string>{}) << "temporary files left behind";
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LeanRewriting,
    testing::Values(Mode{"propositional tarn", false, false, Minimality::None},
                    Mode{"propositional tarn -min", false, false, Minimality::Minimal},
                    Mode{"propositional tarn -strict", false, false, Minimality::Strict},
                    Mode{"propositional brook", false, true, Minimality::None},
                    Mode{"propositional brook -min", false, true, Minimality::Minimal},
                    Mode{"propositional brook -strict", false, true, Minimality::Strict},
                    Mode{"first-order tarn", true, false, Minimality::None},
                    Mode{"first-order tarn -min", true, false, Minimality::Minimal},
                    Mode{"first-order tarn -strict", true, false, Minimality::Strict}),
    [](const testing::TestParamInfo<Mode>& param) {
      // GoogleTest accepts only letters, digits and underscores here, and names must be unique:
      // "propositional tarn -min" becomes propositional_tarn__min. Modes whose names differ only
      // in punctuation would clash.
      std::string name = param.param.name;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });
}  // namespace
