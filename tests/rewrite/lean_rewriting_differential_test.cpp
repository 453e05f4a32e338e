// The lean rewriting (-O=lean, and the run without -O=, which evaluates it
// with a bundled solver) against the full one (-O=succinct) and against
// the brute-force update semantics (support/update_semantics): on seeded
// random update sequences (propositional and first-order, tarn and brook,
// plain, -min and -strict on the single-run path and with -candidates, all
// answer sets, brave and cautious; also with many facts in the older
// programs) every run must report the answer sets and verdicts of the
// semantics.
//
// EVO_DIFFERENTIAL_SEEDS sets the seeds per mode (default 300, 100 in
// sanitizer builds).
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/differential_run.h"

namespace fs = std::filesystem;
using namespace semantics;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// A rejecting rule is shown with one instance whose body holds, found in the
// order the solver lists the atoms; only where it stands is compared.
std::string withoutRejectingInstances(const std::string& line) {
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
  std::multiset<std::pair<std::set<std::string>, std::vector<std::string>>> blocks;
  std::pair<std::set<std::string>, std::vector<std::string>> block;
  bool open = false;
  std::istringstream stream(outcome.out);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.front() == '{') {
      if (open) blocks.insert(block);
      block = {atomsOf(line), {}};
      open = true;
    } else {
      block.second.push_back(withoutRejectingInstances(line));
    }
  }
  if (open) blocks.insert(block);
  auto sorted = blocks;
  blocks.clear();
  for (auto entry : sorted) {
    std::sort(entry.second.begin(), entry.second.end());
    blocks.insert(entry);
  }
  return blocks;
}

class LeanRewriting : public testing::TestWithParam<DifferentialMode> {};

TEST_P(LeanRewriting, ReportsWhatTheFullRewritingAndTheSemanticsReport) {
  const DifferentialMode mode = GetParam();
  checkEverySeed("lean-differential", [&](unsigned seed, const fs::path& dir, const fs::path& temporary) {
    DifferentialCase run = writeDifferentialCase(seed,
                                                 seed * 6271u + (mode.firstOrder ? 1u : 0u) + (mode.brook ? 2u : 0u) +
                                                     4u * static_cast<unsigned>(mode.minimality) + (mode.manyFacts ? 16u : 0u),
                                                 mode, dir, binaryDir);
    const auto& arguments = run.arguments;
    std::vector<std::string> problems;

    std::vector<std::pair<std::string, std::vector<std::string>>> runs;
    const auto lean = withOption(arguments, "-O=lean"), full = withOption(arguments, "-O=succinct");
    runs.emplace_back("full", full);
    runs.emplace_back("lean", lean);
    runs.emplace_back("default", arguments);
    if (mode.minimality != Minimality::None) {
      for (auto [name, args] : std::vector(runs)) {
        args.insert(args.begin() + 1, "-candidates");
        runs.emplace_back(name + " -candidates", args);
      }
    }
    // -explain lists the same rejections: a rule that cannot be rejected
    // is never among them.
    if (run.reasoning == Reasoning::All && mode.minimality == Minimality::None) {
      auto explained = full, leanExplained = lean, defaultExplained = arguments;
      for (auto* args : {&explained, &leanExplained, &defaultExplained}) args->insert(args->begin() + 1, "-explain");
      Outcome fullOutcome = runEvo(binaryDir + "/evo", dir, temporary, explained);
      for (const auto& [name, args] : {std::pair{"lean", leanExplained}, std::pair{"default", defaultExplained}}) {
        Outcome outcome = runEvo(binaryDir + "/evo", dir, temporary, args);
        if (fullOutcome.status != 0 || outcome.status != 0 ||
            explanations(fullOutcome) != explanations(outcome)) {
          problems.push_back(std::string(mode.name) + " seed " + std::to_string(seed) + ": -explain differs (" +
                             name + ")\n" + fullOutcome.out + "-- " + name + ":\n" + outcome.out + run.input);
        }
      }
    }
    for (const auto& [name, args] : runs) checkPath(problems, mode, seed, name, run, args, dir, temporary, binaryDir);
    return problems;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LeanRewriting,
    testing::Values(DifferentialMode{"propositional tarn", false, false, Minimality::None},
                    DifferentialMode{"propositional tarn -min", false, false, Minimality::Minimal},
                    DifferentialMode{"propositional tarn -strict", false, false, Minimality::Strict},
                    DifferentialMode{"propositional brook", false, true, Minimality::None},
                    DifferentialMode{"propositional brook -min", false, true, Minimality::Minimal},
                    DifferentialMode{"propositional brook -strict", false, true, Minimality::Strict},
                    DifferentialMode{"first-order tarn", true, false, Minimality::None},
                    DifferentialMode{"first-order tarn -min", true, false, Minimality::Minimal},
                    DifferentialMode{"first-order tarn -strict", true, false, Minimality::Strict},
                    // Facts that share their rules and rejections.
                    DifferentialMode{"first-order tarn many facts", true, false, Minimality::None, true},
                    DifferentialMode{"first-order tarn -min many facts", true, false, Minimality::Minimal, true},
                    DifferentialMode{"propositional brook -strict many facts", false, true, Minimality::Strict, true}),
    [](const testing::TestParamInfo<DifferentialMode>& param) { return parameterName(param.param); });
}  // namespace
