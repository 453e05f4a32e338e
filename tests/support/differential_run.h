#pragma once
// What the differential tests of evo against the update semantics share: a
// seeded random case written for evo, evo's arguments for it, and seeds
// checked on several threads, each in its own folder of one scratch directory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/update_semantics.h"

namespace semantics {
struct DifferentialMode {
  const char* name;
  bool firstOrder;
  bool brook;
  Minimality minimality;
  // The older programs get more facts: duplicates of their own and facts
  // that newer rules contradict, as in a knowledge base under updates.
  bool manyFacts = false;
  // Ground arguments are now and then a negative number, an interval or a
  // pool (first-order only).
  bool languageForms = false;
};

// One random sequence, written to in.lp, with what the semantics expects of it.
struct DifferentialCase {
  std::string input;  // the sequence as written
  std::set<std::set<std::string>> expected;
  Reasoning reasoning;  // by the seed: all answer sets, brave or cautious
  std::string goal;     // one of the sequence's ground atoms, for brave and cautious reasoning
  // "-silent", the minimality option, the solver, the goal's option and in.lp.
  std::vector<std::string> arguments;
};

// The case for seed, its sequence drawn from a generator seeded with
// randomSeed, written to dir/in.lp; the solvers are those in binaryDir.
DifferentialCase writeDifferentialCase(unsigned seed, std::uint32_t randomSeed, const DifferentialMode& mode,
                                       const std::filesystem::path& dir, const std::string& binaryDir);

// arguments with option after the first ("-silent").
std::vector<std::string> withOption(std::vector<std::string> arguments, const std::string& option);

// Runs binaryDir's evo with arguments on the case in dir (TMPDIR temporary)
// and adds what disagrees with the semantics to problems, naming the mode,
// the seed, the path and the input.
void checkPath(std::vector<std::string>& problems, const DifferentialMode& mode, unsigned seed, const std::string& path,
               const DifferentialCase& run, const std::vector<std::string>& arguments,
               const std::filesystem::path& dir, const std::filesystem::path& temporary, const std::string& binaryDir);

// What check reports for one seed: a text per problem found, each naming the
// seed and the input. dir is the seed's working folder; temporary is evo's TMPDIR.
using SeedCheck = std::function<std::vector<std::string>(unsigned seed, const std::filesystem::path& dir,
                                                         const std::filesystem::path& temporary)>;

// Runs check for every seed of seedsPerMode() on up to eight threads in a
// scratch directory named after purpose, reports the first problems as test
// failures and fails when evo left temporary files behind.
void checkEverySeed(const std::string& purpose, const SeedCheck& check);
// The same for the first seeds seeds.
void checkSeeds(const std::string& purpose, unsigned seeds, const SeedCheck& check);

// A test parameter's name made of the mode's name: letters and digits, the
// rest as '_'.
std::string parameterName(const DifferentialMode& mode);
}  // namespace semantics
