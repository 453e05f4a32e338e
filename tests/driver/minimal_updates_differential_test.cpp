// Minimal and strictly minimal updates, three ways: evo's single run with a
// bundled solver, evo's candidate testing (-candidates), and a brute-force
// enumeration of the update semantics (support/update_semantics). On seeded
// random update sequences (propositional and first-order, tarn and brook,
// -min and -strict, plain, brave and cautious) all three must report the
// same answer sets, and the single run each one once; evo's two ways run
// with the full rewriting (-O=succinct) and without -O= (the lean one).
//
// EVO_DIFFERENTIAL_SEEDS sets the seeds per mode (default 300, 100 in sanitizer
// builds).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/differential_run.h"

namespace fs = std::filesystem;
using namespace semantics;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

class MinimalUpdates : public testing::TestWithParam<DifferentialMode> {};

TEST_P(MinimalUpdates, SingleRunCandidateTestingAndTheSemanticsAgree) {
  const DifferentialMode mode = GetParam();
  checkEverySeed("differential", [&](unsigned seed, const fs::path& dir, const fs::path& temporary) {
    DifferentialCase run = writeDifferentialCase(
        seed, seed * 7919u + (mode.firstOrder ? 1u : 0u) + (mode.brook ? 2u : 0u), mode, dir, binaryDir);
    auto withCandidates = run.arguments;
    withCandidates.insert(withCandidates.begin() + 2, "-candidates");

    std::vector<std::string> problems;
    for (const auto& [path, args] :
         {std::pair{"single run", run.arguments}, std::pair{"candidates", withCandidates},
          std::pair{"full single run", withOption(run.arguments, "-O=succinct")},
          std::pair{"full candidates", withOption(withCandidates, "-O=succinct")}}) {
      checkPath(problems, mode, seed, path, run, args, dir, temporary, binaryDir);
    }
    return problems;
  });
}

INSTANTIATE_TEST_SUITE_P(Modes, MinimalUpdates,
                         testing::Values(DifferentialMode{"propositional tarn -min", false, false, Minimality::Minimal},
                                         DifferentialMode{"propositional tarn -strict", false, false, Minimality::Strict},
                                         DifferentialMode{"propositional brook -min", false, true, Minimality::Minimal},
                                         DifferentialMode{"propositional brook -strict", false, true, Minimality::Strict},
                                         DifferentialMode{"first-order tarn -min", true, false, Minimality::Minimal},
                                         DifferentialMode{"first-order tarn -strict", true, false, Minimality::Strict}),
                         [](const testing::TestParamInfo<DifferentialMode>& param) {
                           return parameterName(param.param);
                         });
}  // namespace
