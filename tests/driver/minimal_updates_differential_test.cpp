// Minimal and strictly minimal updates, three ways: evo's single run with a
// bundled solver, evo's candidate testing (-candidates), and a brute-force
// enumeration of the update semantics (support/update_semantics). On seeded
// random update sequences (propositional and first-order, tarn and brook,
// -min and -strict, plain, brave and cautious) all three must report the
// same answer sets, and the single run each one once.
//
// EVO_DIFFERENTIAL_SEEDS sets the seeds per mode (default 300, 100 in sanitizer
// builds).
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

#include "support/child_process.h"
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
  bool strict;
};

class MinimalUpdates : public testing::TestWithParam<Mode> {};

TEST_P(MinimalUpdates, SingleRunCandidateTestingAndTheSemanticsAgree) {
  const Mode mode = GetParam();
  ScratchDirectory scratch = makeScratchDirectory("differential");
  ASSERT_FALSE(scratch.root.empty());
  const unsigned seeds = seedsPerMode();
  std::atomic<unsigned> next{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;

  auto worker = [&](unsigned index) {
    fs::path dir = scratch.work / std::to_string(index);
    fs::create_directories(dir);
    for (unsigned seed; (seed = next++) < seeds;) {
      std::mt19937 random(seed * 7919u + (mode.firstOrder ? 1u : 0u) + (mode.brook ? 2u : 0u));
      auto sequence = randomSequence(random, mode.firstOrder);
      const std::string input = text(sequence);
      std::ofstream(dir / "in.lp") << input;
      auto expected = expectedAnswerSets(sequence, mode.strict ? Minimality::Strict : Minimality::Minimal);

      Reasoning reasoning = static_cast<Reasoning>(seed % 3);
      std::vector<std::string> atoms;
      for (const auto& [atom, id] : groundSequence(sequence).atoms) atoms.push_back(atom);
      std::string goal = atoms[seed % atoms.size()];
      std::vector<std::string> arguments = {"-silent", mode.strict ? "-strict" : "-min"};
      if (mode.brook) {
        arguments.push_back("-P=brook");
        arguments.push_back("-p=" + binaryDir + "/evo-brook");
      } else {
        arguments.push_back("-p=" + binaryDir + "/evo-tarn");
      }
      if (reasoning == Reasoning::Brave) arguments.push_back("-FB=" + goal);
      if (reasoning == Reasoning::Cautious) arguments.push_back("-FC=" + goal);
      arguments.push_back("in.lp");
      auto withCandidates = arguments;
      withCandidates.insert(withCandidates.begin() + 2, "-candidates");

      for (const auto& [path, args] : {std::pair{"single run", arguments}, std::pair{"candidates", withCandidates}}) {
        std::string problem = checkRun(runEvo(binaryDir + "/evo", dir, scratch.temporary, args), expected, reasoning, goal);
        if (!problem.empty()) {
          std::lock_guard<std::mutex> lock(failuresLock);
          failures.push_back(std::string(mode.name) + " seed " + std::to_string(seed) + " (" + path + "): " +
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

INSTANTIATE_TEST_SUITE_P(Modes, MinimalUpdates,
                         testing::Values(Mode{"propositional tarn -min", false, false, false},
                                         Mode{"propositional tarn -strict", false, false, true},
                                         Mode{"propositional brook -min", false, true, false},
                                         Mode{"propositional brook -strict", false, true, true},
                                         Mode{"first-order tarn -min", true, false, false},
                                         Mode{"first-order tarn -strict", true, false, true}),
                         [](const testing::TestParamInfo<Mode>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
}  // namespace
