// Minimal and strictly minimal updates, three ways: evo's single run with a
// bundled solver, evo's candidate testing (-candidates), and a brute-force
// enumeration of the update semantics written here. On seeded random update
// sequences (propositional and first-order, tarn and brook, -min and
// -strict, plain, brave and cautious) all three must report the same answer
// sets, and the single run each one once.
//
// The semantics, by causal rejection: a ground rule r of level i is rejected
// by an interpretation M when its body holds in M and some ground rule of a
// newer level, itself not rejected, has the complementary head and a body
// that holds in M. M (consistent) is an update answer set when it is an
// answer set of the rules not rejected and satisfies the constraints. It is
// minimal when no update answer set rejects a proper subset of its rules;
// strictly minimal when none rejects the same rules at every level above
// some level L and a proper subset at L.
//
// EVO_DIFFERENTIAL_SEEDS sets the seeds per mode (default 300, 100 in sanitizer
// builds).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// A literal as written: an atom, classically negated or not.
struct Literal {
  std::string predicate;  // without "-"
  std::string argument;   // empty for propositional atoms; a constant or a variable
  bool classical = false;
};

struct Rule {
  bool constraint = false;
  Literal head;
  std::vector<Literal> positive;
  std::vector<Literal> negative;  // under default negation
};

using Program = std::vector<Rule>;

const std::vector<std::string> constants = {"c1", "c2"};

std::string text(const Literal& literal) {
  std::string atom = (literal.classical ? "-" : "") + literal.predicate;
  return literal.argument.empty() ? atom : atom + "(" + literal.argument + ")";
}

std::string text(const std::vector<Program>& sequence) {
  std::string out;
  for (const Program& program : sequence) {
    out += "{\n";
    for (const Rule& rule : program) {
      std::string body;
      for (const auto& l : rule.positive) body += (body.empty() ? "" : ", ") + text(l);
      for (const auto& l : rule.negative) body += (body.empty() ? "not " : ", not ") + text(l);
      out += rule.constraint ? ":- " + body : text(rule.head) + (body.empty() ? "" : " :- " + body);
      out += ".\n";
    }
    out += "}\n";
  }
  return out;
}

// Random sequences of two or three programs over a, b, c (first-order: a,
// and p/1, q/1 over c1 and c2, made safe by d/1, whose facts are in the
// oldest program). Newer programs mostly bring a choice of their own (x_L
// or y_L) and rules whose heads often contradict older ones, so that the
// update answer sets differ in what they reject, at several levels.
std::vector<Program> randomSequence(std::mt19937& random, bool firstOrder) {
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::vector<std::string> propositional = firstOrder ? std::vector<std::string>{"a"}
                                                      : std::vector<std::string>{"a", "b", "c"};
  std::vector<std::string> choices;
  std::vector<Literal> heads;  // of the older programs
  auto userLiteral = [&](bool variableAllowed, int classicalOneIn) {
    Literal l;
    if (firstOrder && pick(3) != 0) {
      l.predicate = pick(2) == 0 ? "p" : "q";
      l.argument = variableAllowed && pick(2) == 0 ? "X" : constants[pick(2)];
    } else {
      l.predicate = propositional[pick(static_cast<int>(propositional.size()))];
    }
    l.classical = pick(classicalOneIn) == 0;
    return l;
  };
  auto bodyLiteral = [&]() {
    if (!choices.empty() && pick(2) == 0) return Literal{choices[pick(static_cast<int>(choices.size()))], "", false};
    return userLiteral(true, 3);
  };
  std::vector<Program> sequence(pick(3) == 0 ? 2 : 3);
  for (std::size_t level = 0; level < sequence.size(); ++level) {
    Program& program = sequence[level];
    if (firstOrder && level == 0) {
      for (const auto& constant : constants) program.push_back(Rule{false, Literal{"d", constant, false}, {}, {}});
    }
    std::vector<std::string> ownChoice;
    if (level > 0 && pick(4) != 0) {
      std::string x = "x" + std::to_string(level), y = "y" + std::to_string(level);
      program.push_back(Rule{false, Literal{x, "", false}, {}, {Literal{y, "", false}}});
      program.push_back(Rule{false, Literal{y, "", false}, {}, {Literal{x, "", false}}});
      choices.push_back(x);
      choices.push_back(y);
      ownChoice = {x, y};
    }
    int rules = 1 + pick(4);
    for (int r = 0; r < rules; ++r) {
      Rule rule;
      rule.constraint = pick(12) == 0;
      if (!rule.constraint) rule.head = userLiteral(true, level == 0 ? 4 : 2);
      if (!rule.constraint && !heads.empty() && pick(3) != 0) {
        rule.head = heads[pick(static_cast<int>(heads.size()))];
        rule.head.classical = !rule.head.classical;
      }
      if (!ownChoice.empty() && pick(4) != 0) rule.positive.push_back(Literal{ownChoice[pick(2)], "", false});
      for (int i = pick(2); i > 0; --i) rule.positive.push_back(bodyLiteral());
      for (int i = pick(2); i > 0; --i) rule.negative.push_back(bodyLiteral());
      if (rule.constraint && rule.positive.empty() && rule.negative.empty()) rule.positive.push_back(bodyLiteral());
      bool usesVariable = rule.head.argument == "X";
      for (const auto& l : rule.positive) usesVariable |= l.argument == "X";
      for (const auto& l : rule.negative) usesVariable |= l.argument == "X";
      if (usesVariable) rule.positive.insert(rule.positive.begin(), Literal{"d", "X", false});
      program.push_back(rule);
    }
    for (const Rule& rule : program) {
      if (!rule.constraint && rule.head.predicate != "d" && rule.head.predicate[0] != 'x' &&
          rule.head.predicate[0] != 'y') {
        heads.push_back(rule.head);
      }
    }
  }
  return sequence;
}

// ---- the brute-force enumeration ----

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

int literalId(Ground& ground, const Literal& literal, const std::string& constant) {
  std::string atom = literal.predicate;
  if (!literal.argument.empty()) atom += "(" + (literal.argument == "X" ? constant : literal.argument) + ")";
  auto [known, added] = ground.atoms.emplace(atom, static_cast<int>(ground.atoms.size()));
  if (added) {
    ground.literalNames.push_back(atom);
    ground.literalNames.push_back("-" + atom);
  }
  return 2 * known->second + (literal.classical ? 1 : 0);
}

Ground groundSequence(const std::vector<Program>& sequence) {
  Ground ground;
  for (unsigned level = 0; level < sequence.size(); ++level) {
    for (const Rule& rule : sequence[level]) {
      bool usesVariable = false;
      for (const auto& l : rule.positive) usesVariable |= l.argument == "X";
      std::vector<std::string> substitutions = usesVariable ? constants : std::vector<std::string>{""};
      for (const auto& constant : substitutions) {
        GroundRule g{level, ground.rules.size(), rule.constraint, -1, {}, {}};
        if (!rule.constraint) g.head = literalId(ground, rule.head, constant);
        for (const auto& l : rule.positive) g.positive.push_back(literalId(ground, l, constant));
        for (const auto& l : rule.negative) g.negative.push_back(literalId(ground, l, constant));
        ground.rules.push_back(g);
      }
    }
  }
  return ground;
}

struct UpdateAnswerSet {
  std::set<std::string> atoms;    // as evo prints them
  std::vector<std::set<std::size_t>> rejected;  // by level
};

bool bodyHolds(const GroundRule& rule, const std::vector<bool>& in) {
  for (int l : rule.positive) {
    if (!in[l]) return false;
  }
  for (int l : rule.negative) {
    if (in[l]) return false;
  }
  return true;
}

std::vector<UpdateAnswerSet> updateAnswerSets(const Ground& ground, unsigned levels) {
  const std::size_t literals = ground.literalNames.size();
  std::vector<bool> isHead(literals, false);
  for (const auto& rule : ground.rules) {
    if (!rule.constraint) isHead[rule.head] = true;
  }
  const std::size_t atomCount = literals / 2;
  std::vector<int> choice(atomCount, 0);  // 0: neither, 1: the atom, 2: its complement
  std::vector<UpdateAnswerSet> found;
  while (true) {
    std::vector<bool> in(literals, false);
    bool possible = true;
    for (std::size_t k = 0; k < atomCount; ++k) {
      if (choice[k] == 0) continue;
      std::size_t l = 2 * k + (choice[k] == 2 ? 1 : 0);
      if (!isHead[l]) possible = false;
      in[l] = true;
    }
    if (possible) {
      std::vector<bool> rejected(ground.rules.size(), false);
      for (unsigned level = levels; level-- > 0;) {
        for (const auto& rule : ground.rules) {
          if (rule.level != level || rule.constraint || !bodyHolds(rule, in)) continue;
          for (const auto& newer : ground.rules) {
            if (newer.level > level && !newer.constraint && !rejected[newer.id] && (newer.head ^ 1) == rule.head &&
                bodyHolds(newer, in)) {
              rejected[rule.id] = true;
              break;
            }
          }
        }
      }
      // The least model of the reduct of the rules not rejected.
      std::vector<bool> model(literals, false);
      for (bool grew = true; grew;) {
        grew = false;
        for (const auto& rule : ground.rules) {
          if (rule.constraint || rejected[rule.id] || model[rule.head]) continue;
          bool applies = true;
          for (int l : rule.negative) applies &= !in[l];
          for (int l : rule.positive) applies &= model[l];
          if (applies) {
            model[rule.head] = true;
            grew = true;
          }
        }
      }
      bool constraintsHold = true;
      for (const auto& rule : ground.rules) {
        if (rule.constraint && bodyHolds(rule, in)) constraintsHold = false;
      }
      if (model == in && constraintsHold) {
        UpdateAnswerSet answer;
        answer.rejected.resize(levels);
        for (std::size_t l = 0; l < literals; ++l) {
          if (in[l]) answer.atoms.insert(ground.literalNames[l]);
        }
        for (const auto& rule : ground.rules) {
          if (rejected[rule.id]) answer.rejected[rule.level].insert(rule.id);
        }
        found.push_back(answer);
      }
    }
    std::size_t k = 0;
    while (k < atomCount && ++choice[k] == 3) choice[k++] = 0;
    if (k == atomCount) break;
  }
  return found;
}

bool properSubset(const std::set<std::size_t>& a, const std::set<std::size_t>& b) {
  return a.size() < b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end());
}

bool below(const UpdateAnswerSet& a, const UpdateAnswerSet& b, bool strict) {
  if (!strict) {
    std::set<std::size_t> all, allB;
    for (const auto& level : a.rejected) all.insert(level.begin(), level.end());
    for (const auto& level : b.rejected) allB.insert(level.begin(), level.end());
    return properSubset(all, allB);
  }
  for (std::size_t level = a.rejected.size(); level-- > 0;) {
    if (a.rejected[level] == b.rejected[level]) continue;
    return properSubset(a.rejected[level], b.rejected[level]);
  }
  return false;
}

std::set<std::set<std::string>> expectedAnswerSets(const std::vector<Program>& sequence, bool strict) {
  auto all = updateAnswerSets(groundSequence(sequence), static_cast<unsigned>(sequence.size()));
  std::set<std::set<std::string>> minimal;
  for (const auto& candidate : all) {
    bool dominated = false;
    for (const auto& other : all) dominated |= below(other, candidate, strict);
    if (!dominated) minimal.insert(candidate.atoms);
  }
  return minimal;
}

// ---- running evo ----

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

Outcome runEvo(const fs::path& dir, const fs::path& temporary, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), binaryDir + "/evo");
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string tmpdir = "TMPDIR=" + temporary.string();
  std::string path = std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  char* envp[] = {tmpdir.data(), path.data(), nullptr};
  std::string outPath = (dir / "out.txt").string(), errPath = (dir / "err.txt").string();
  pid_t child = fork();
  if (child == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp);
    _exit(126);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = readFile(outPath);
  outcome.err = readFile(errPath);
  return outcome;
}

std::set<std::string> atomsOf(const std::string& line) {
  std::set<std::string> atoms;
  std::string inside = line.substr(1, line.size() - 2);
  std::size_t at = 0;
  while (!inside.empty() && at <= inside.size()) {
    std::size_t comma = inside.find(", ", at);
    atoms.insert(inside.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 2;
  }
  return atoms;
}

enum class Reasoning { All, Brave, Cautious };

struct Mode {
  const char* name;
  bool firstOrder;
  bool brook;
  bool strict;
};

// What one evo run reports, checked against the expected answer sets.
std::string checkRun(const Outcome& outcome, const std::set<std::set<std::string>>& expected, Reasoning reasoning,
                     const std::string& goal) {
  if (outcome.status != 0 || !outcome.err.empty()) {
    return "status " + std::to_string(outcome.status) + ", standard error: " + outcome.err;
  }
  std::vector<std::string> lines;
  std::istringstream stream(outcome.out);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  if (reasoning == Reasoning::All) {
    std::multiset<std::set<std::string>> reported;
    for (const auto& line : lines) {
      if (line.empty() || line.front() != '{' || line.back() != '}') return "unexpected line: " + line;
      reported.insert(atomsOf(line));
    }
    if (std::set<std::set<std::string>>(reported.begin(), reported.end()) != expected) return "other answer sets";
    if (reported.size() != expected.size()) return "an answer set reported twice";
    return {};
  }
  bool truth = reasoning == Reasoning::Cautious;
  for (const auto& answer : expected) {
    if (reasoning == Reasoning::Brave && answer.count(goal)) truth = true;
    if (reasoning == Reasoning::Cautious && !answer.count(goal)) truth = false;
  }
  if (lines.empty() || lines[0] != (truth ? "true." : "false.")) return "wrong outcome for goal " + goal;
  bool witnessed = (reasoning == Reasoning::Brave) == truth;
  if (lines.size() != (witnessed ? 2u : 1u)) return "wrong number of lines";
  if (witnessed) {
    auto witness = atomsOf(lines[1]);
    if (!expected.count(witness) || (witness.count(goal) != 0) != (reasoning == Reasoning::Brave)) {
      return "a wrong witness: " + lines[1];
    }
  }
  return {};
}

// Fewer by default in sanitizer builds, whose evo runs are many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned defaultSeeds = 100;
#else
constexpr unsigned defaultSeeds = 300;
#endif

unsigned seedsPerMode() {
  const char* text = std::getenv("EVO_DIFFERENTIAL_SEEDS");
  unsigned long seeds = text != nullptr ? std::strtoul(text, nullptr, 10) : 0;
  return seeds > 0 ? static_cast<unsigned>(seeds) : defaultSeeds;
}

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
      auto expected = expectedAnswerSets(sequence, mode.strict);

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
        std::string problem = checkRun(runEvo(dir, scratch.temporary, args), expected, reasoning, goal);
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
