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

struct Mode {
  const char* name;
  bool firstOrder;
  bool brook;
  Minimality minimality;
};

class LeanRewriting : public testing::TestWithParam<Mode> {};

TEST_P(LeanRewriting, ReportsWhatTheSpecifiedRewritingAndTheSemanticsReport) {
  const Mode mode = GetParam();
  ScratchDirectory scratch = makeScratchDirectory("lean-differential");
  ASSERT_FALSE(scratch.root.empty());
  const unsigned seeds = seedsPerMode();
  std::atomic<unsigned> next{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;

  auto worker = [&](unsigned index) {
    fs::path dir = scratch.work / std::to_string(index);
    fs::create_directories(dir);
    for (unsigned seed; (seed = next++) < seeds;) {
      std::mt19937 random(seed * 6271u + (mode.firstOrder ? 1u : 0u) + (mode.brook ? 2u : 0u) +
                          4u * static_cast<unsigned>(mode.minimality));
      auto sequence = randomSequence(random, mode.firstOrder);
      const std::string input = text(sequence);
      std::ofstream(dir / "in.lp") << input;
      auto expected = expectedAnswerSets(sequence, mode.minimality);

      Reasoning reasoning = static_cast<Reasoning>(seed % 3);
      std::vector<std::string> atoms;
      for (const auto& [atom, id] : groundSequence(sequence).atoms) atoms.push_back(atom);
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
      lean.insert(lean.begin() + 1, "-O=lean");
      runs.emplace_back("specified", arguments);
      runs.emplace_back("lean", lean);
      if (mode.minimality != Minimality::None) {
        for (auto [name, args] : std::vector(runs)) {
          args.insert(args.begin() + 1, "-candidates");
          runs.emplace_back(name + " -candidates", args);
        }
      }
      for (const auto& [name, args] : runs) {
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
  unsigned threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned index = 0; index < threads; ++index) pool.emplace_back(worker, index);
  for (auto& thread : pool) thread.join();

  for (std::size_t i = 0; i < failures.size() && i < 5; ++i) ADD_FAILURE() << failures[i];
  EXPECT_EQ(failures.size(), 0u);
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
      std::string name = param.param.name;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });
}  // namespace
