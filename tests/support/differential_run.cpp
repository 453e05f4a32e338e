/*
 * Tests evo against the semantics by writing a random sequence of programs to a file, computing
 * the answer sets expected of that same sequence and comparing them with what a run of evo yields.
 * A check handed to the seed runner receives the folder and temporary directory that the case
 * writer and the path check take. The case must be written before a path is checked, because evo
 * reads in.lp from that folder. Worker threads share the seed counter, the failure list and the
 * temporary directory, and failures reach gtest only after the threads have joined.
 */
#include "support/differential_run.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace semantics {
namespace {
// Goes from the first program upwards and leaves the last one unchanged, so the newer programs
// read here still hold only their original rules.
void addFacts(std::vector<Program>& sequence, std::mt19937& random) {
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (std::size_t level = 0; level + 1 < sequence.size(); ++level) {
    Program& program = sequence[level];
    // The size is taken before anything is appended, so the copies are not themselves copied.
    const std::size_t own = program.size();
    for (std::size_t at = 0; at < own; ++at) {
      const Rule& rule = program[at];
      bool fact = !rule.constraint && rule.positive.empty() && rule.negative.empty() && rule.head.argument != "X";
      if (fact && pick(2) == 0) program.push_back(rule);
    }
    for (std::size_t newer = level + 1; newer < sequence.size(); ++newer) {
      for (const Rule& rule : sequence[newer]) {
        if (rule.constraint || rule.head.predicate == "d" || pick(3) != 0) continue;
        Literal head = rule.head;
        head.classical = !head.classical;
        // A fact without a body has nothing to bind X, so a random constant takes its place and
        // the fact is ground.
        if (head.argument == "X") head.argument = constants[pick(static_cast<int>(constants.size()))];
        for (int copies = 1 + pick(2); copies > 0; --copies) program.push_back(Rule{false, head, {}, {}});
      }
    }
  }
}
}  // namespace

DifferentialCase writeDifferentialCase(unsigned seed, std::uint32_t randomSeed, const DifferentialMode& mode,
                                       const fs::path& dir, const std::string& binaryDir) {
  std::mt19937 random(randomSeed);
  auto sequence = randomSequence(random, mode.firstOrder, mode.languageForms);
  // Must come before the text, the expected sets and the atoms are derived, so that all three
  // describe the same sequence.
  if (mode.manyFacts) addFacts(sequence, random);
  DifferentialCase result;
  result.input = text(sequence);
  std::ofstream(dir / "in.lp") << result.input;
  result.expected = expectedAnswerSets(sequence, mode.minimality);

  // Reasoning and goal depend on seed alone and draw nothing from the generator. With five atoms,
  // seed 7 gives reasoning 1 and atoms[2].
  result.reasoning = static_cast<Reasoning>(seed % 3);
  std::vector<std::string> atoms;
  for (const auto& [atom, id] : groundSequence(sequence).atoms) atoms.push_back(atom);
  result.goal = atoms[seed % atoms.size()];

  auto& arguments = result.arguments;
  arguments.push_back("-silent");
  if (mode.minimality == Minimality::Minimal) arguments.push_back("-min");
  if (mode.minimality == Minimality::Strict) arguments.push_back("-strict");
  if (mode.brook) {
    arguments.push_back("-P=brook");
    arguments.push_back("-p=" + binaryDir + "/evo-brook");
  } else {
    arguments.push_back("-p=" + binaryDir + "/evo-tarn");
  }
  if (result.reasoning == Reasoning::Brave) arguments.push_back("-FB=" + result.goal);
  if (result.reasoning == Reasoning::Cautious) arguments.push_back("-FC=" + result.goal);
  arguments.push_back("in.lp");
  return result;
}

void checkEverySeed(const std::string& purpose, const SeedCheck& check) {
  checkSeeds(purpose, seedsPerMode(), check);
}

void checkSeeds(const std::string& purpose, unsigned seeds, const SeedCheck& check) {
  ScratchDirectory scratch = makeScratchDirectory(purpose);
  ASSERT_FALSE(scratch.root.empty());
  std::atomic<unsigned> next{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;

  auto worker = [&](unsigned index) {
    fs::path dir = scratch.work / std::to_string(index);
    fs::create_directories(dir);
    // The shared counter gives each seed to one worker. A worker reuses its folder, so each seed's
    // files replace those of the one before.
    for (unsigned seed; (seed = next++) < seeds;) {
      std::vector<std::string> problems = check(seed, dir, scratch.temporary);
      if (problems.empty()) continue;
      std::lock_guard<std::mutex> lock(failuresLock);
      failures.insert(failures.end(), problems.begin(), problems.end());
    }
  };
  // hardware_concurrency may return 0 when the count is unknown: 0 gives 2 threads, 4 gives 4 and
  // 32 gives 8.
  unsigned threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned index = 0; index < threads; ++index) pool.emplace_back(worker, index);
  for (auto& thread : pool) thread.join();

  // The order is that in which workers finished, so these five need not be the lowest seeds.
  for (std::size_t i = 0; i < failures.size() && i < 5; ++i) ADD_FAILURE() << failures[i];
  EXPECT_EQ(failures.size(), 0u);
  EXPECT_EQ(filesBelow(scratch.temporary), std::set<std::string>{}) << "temporary files left behind";
  fs::remove_all(scratch.root);
}

std::vector<std::string> withOption(std::vector<std::string> arguments, const std::string& option) {
  // Needs at least one argument; in.lp stays last.
  arguments.insert(arguments.begin() + 1, option);
  return arguments;
}

void checkPath(std::vector<std::string>& problems, const DifferentialMode& mode, unsigned seed, const std::string& path,
               const DifferentialCase& run, const std::vector<std::string>& arguments,
               const std::filesystem::path& dir, const std::filesystem::path& temporary, const std::string& binaryDir) {
  const std::string problem =
      checkRun(runEvo(binaryDir + "/evo", dir, temporary, arguments), run.expected, run.reasoning, run.goal);
  if (problem.empty()) return;
  problems.push_back(std::string(mode.name) + " seed " + std::to_string(seed) + " (" + path + "): " + problem + "\n" +
                     run.input);
}

std::string parameterName(const DifferentialMode& mode) {
  std::string name = mode.name;
  for (char& c : name) {
    // gtest accepts only letters, digits and underscores here. The cast matters because isalnum is
    // undefined for negative char values.
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}
}  // namespace semantics
