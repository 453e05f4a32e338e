// Negative numbers, intervals and pools, three ways: seeded random update
// sequences with them in ground arguments, through evo (plain, -min and
// -strict, with the default and the full rewriting) against the
// brute-force update semantics (support/update_semantics), which expands
// every instance into a rule of its own; and the oldest program alone, as
// one program, through evo and through clingo itself, whose answer sets
// must be the same.
//
// EVO_DIFFERENTIAL_SEEDS sets the seeds per mode (default 300, 100 in
// sanitizer builds).
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/differential_run.h"

namespace fs = std::filesystem;
using namespace semantics;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

class LanguageForms : public testing::TestWithParam<DifferentialMode> {};

TEST_P(LanguageForms, EvoAndTheSemanticsAgree) {
  const DifferentialMode mode = GetParam();
  checkEverySeed("forms", [&](unsigned seed, const fs::path& dir, const fs::path& temporary) {
    DifferentialCase run = writeDifferentialCase(seed, seed * 104729u + 17u, mode, dir, binaryDir);
    std::vector<std::string> problems;
    checkPath(problems, mode, seed, "default", run, run.arguments, dir, temporary, binaryDir);
    checkPath(problems, mode, seed, "full", run, withOption(run.arguments, "-O=succinct"), dir, temporary, binaryDir);
    return problems;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LanguageForms,
    testing::Values(DifferentialMode{"forms tarn", true, false, Minimality::None, false, true},
                    DifferentialMode{"forms tarn -min", true, false, Minimality::Minimal, false, true},
                    DifferentialMode{"forms tarn -strict", true, false, Minimality::Strict, false, true}),
    [](const testing::TestParamInfo<DifferentialMode>& param) { return parameterName(param.param); });

// The answer sets clingo prints, one line each, as sets of atoms.
std::set<std::set<std::string>> clingoAnswerSets(const std::string& output) {
  std::set<std::set<std::string>> sets;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("SATISFIABLE") || line.starts_with("UNSATISFIABLE") || line.starts_with("UNKNOWN")) continue;
    std::set<std::string> atoms;
    std::istringstream words(line);
    for (std::string atom; words >> atom;) atoms.insert(atom);
    sets.insert(atoms);
  }
  return sets;
}

TEST(LanguageFormsOfOneProgram, EvoAndClingoAgree) {
  checkEverySeed("forms-clingo", [](unsigned seed, const fs::path& dir, const fs::path& temporary) {
    std::mt19937 random(seed * 7877u + 5u);
    const std::vector<Program> oldest{randomSequence(random, true, true).front()};
    std::string text = semantics::text(oldest);
    text = text.substr(2, text.size() - 4);  // one program, without its braces
    std::ofstream(dir / "one.lp") << text;
    std::string problem = checkRun(runEvo(binaryDir + "/evo", dir, temporary,
                                          {"-silent", "-p=" + binaryDir + "/evo-tarn", "one.lp"}),
                                   expectedAnswerSets(oldest, Minimality::None), Reasoning::All, "");
    ChildProcess clingo;
    clingo.arguments = {"clingo", "-n", "0", "-V0", "one.lp"};
    clingo.searchPath = true;
    clingo.directory = dir;
    clingo.environment = {{"TMPDIR", temporary.string()}};
    clingo.standardError.path = dir / "clingo-err.txt";  // its notes on atoms without rules
    std::string output;
    runChild(clingo, output);
    const std::set<std::set<std::string>> fromClingo = clingoAnswerSets(output);
    if (problem.empty()) problem = checkRun(runEvo(binaryDir + "/evo", dir, temporary,
                                                   {"-silent", "-p=" + binaryDir + "/evo-tarn", "one.lp"}),
                                            fromClingo, Reasoning::All, "");
    if (problem.empty()) return std::vector<std::string>{};
    return std::vector<std::string>{"seed " + std::to_string(seed) + ": " + problem + "\n" + text + "\nclingo:\n" +
                                    output};
  });
}
}  // namespace
