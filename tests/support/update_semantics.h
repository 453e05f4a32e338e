#pragma once
// The update semantics by brute force, for differential tests of evo.
//
// By causal rejection: a ground rule r of level i is rejected by an
// interpretation M when its body holds in M and some ground rule of a newer
// level, itself not rejected, has the complementary head and a body that
// holds in M. M (consistent) is an update answer set when it is an answer set
// of the rules not rejected and satisfies the constraints. It is minimal when
// no update answer set rejects a proper subset of its rules; strictly minimal
// when none rejects the same rules at every level above some level L and a
// proper subset at L.
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace semantics {
// A literal as written: an atom, classically negated or not.
struct Literal {
  std::string predicate;  // without "-"
  // Empty for propositional atoms; a constant, a variable, a negative
  // number, an interval ("1..2") or a pool ("c1;c2"): each instance of the
  // last two makes a rule of its own.
  std::string argument;
  bool classical = false;
};

struct Rule {
  bool constraint = false;
  Literal head;
  std::vector<Literal> positive;
  std::vector<Literal> negative;  // under default negation
};

using Program = std::vector<Rule>;

// The constants of first-order sequences; "X" is their one variable.
extern const std::vector<std::string> constants;

std::string text(const Literal& literal);
std::string text(const std::vector<Program>& sequence);

// Random sequences of two or three programs over a, b, c (first-order: a,
// and p/1, q/1 over c1 and c2, made safe by d/1, whose facts are in the
// oldest program). With languageForms (first-order only), ground arguments
// are now and then a negative number, an interval or a pool.
std::vector<Program> randomSequence(std::mt19937& random, bool firstOrder, bool languageForms = false);

// The arguments an argument written with an interval or a pool stands for,
// in clingo's order; the argument itself otherwise.
std::vector<std::string> instancesOf(const std::string& argument);

struct GroundRule {
  unsigned level;
  std::size_t id;  // the ground instance, for rejection sets
  bool constraint;
  int head;
  std::vector<int> positive;
  std::vector<int> negative;
};

struct Ground {
  std::vector<std::string> literalNames;  // literal 2k: atom k; 2k + 1: its complement
  std::map<std::string, int> atoms;
  std::vector<GroundRule> rules;
};

Ground groundSequence(const std::vector<Program>& sequence);

struct UpdateAnswerSet {
  std::set<std::string> atoms;                  // as evo prints them
  std::vector<std::set<std::size_t>> rejected;  // by level
};

std::vector<UpdateAnswerSet> updateAnswerSets(const Ground& ground, unsigned levels);

enum class Minimality { None, Minimal, Strict };

// The atoms of the update answer sets (None), of the minimal or of the
// strictly minimal ones.
std::set<std::set<std::string>> expectedAnswerSets(const std::vector<Program>& sequence, Minimality minimality);

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

// Runs the program evo with the arguments in dir, with temporary as its
// TMPDIR and /dev/null as its standard input.
Outcome runEvo(const std::string& evo, const std::filesystem::path& dir, const std::filesystem::path& temporary,
               std::vector<std::string> arguments);

std::set<std::string> atomsOf(const std::string& line);

enum class Reasoning { All, Brave, Cautious };

// What one evo run reports, checked against the expected answer sets: empty
// when it agrees, else what is wrong.
std::string checkRun(const Outcome& outcome, const std::set<std::set<std::string>>& expected, Reasoning reasoning,
                     const std::string& goal);

// EVO_DIFFERENTIAL_SEEDS, else 300 (100 in sanitizer builds).
unsigned seedsPerMode();
}  // namespace semantics
