// Both bundled solvers against a brute-force enumerator of answer sets, on
// seeded random propositional programs with default and classical negation,
// constraints and disjunction; and the two dialects against each other. The
// same programs, with some atoms named rejection atoms at random levels,
// check -min= and -strict= against a brute-force filter of those answer sets,
// also on several threads and with other heuristics.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// Literal k: atom k / 2, classically negated when k is odd.
struct RandomRule {
  std::vector<int> head;  // empty: a constraint
  std::vector<int> positive;
  std::vector<int> negative;  // under default negation
};

using AnswerSet = std::set<std::string>;

// Atoms named here are written r(k) or s(k) (first-order rejection atoms).
struct AtomNames {
  std::vector<std::string> predicate;  // per atom: "" for a<k>, else r or s
};

std::string literalName(int literal, bool brook, const AtomNames& names = {}) {
  auto index = static_cast<std::size_t>(literal / 2);
  std::string atom = index < names.predicate.size() && !names.predicate[index].empty()
                         ? names.predicate[index] + "(" + std::to_string(literal / 2) + ")"
                         : "a" + std::to_string(literal / 2);
  if (literal % 2 == 0) return atom;
  return (brook ? "NEG_" : "-") + atom;
}

std::vector<RandomRule> randomProgram(std::mt19937& random, int atoms) {
  std::uniform_int_distribution<int> literal(0, 2 * atoms - 1);
  std::uniform_int_distribution<int> small(0, 2);
  std::uniform_int_distribution<int> ruleCount(1, 7);
  std::vector<RandomRule> rules(static_cast<std::size_t>(ruleCount(random)));
  for (auto& rule : rules) {
    int heads = small(random) == 0 ? (small(random) == 0 ? 0 : 2) : 1;
    for (int i = 0; i < heads; ++i) rule.head.push_back(literal(random));
    for (int i = small(random); i > 0; --i) rule.positive.push_back(literal(random));
    for (int i = small(random); i > 0; --i) rule.negative.push_back(literal(random));
    if (rule.head.empty() && rule.positive.empty() && rule.negative.empty()) rule.positive.push_back(literal(random));
  }
  return rules;
}

std::string tarnText(const std::vector<RandomRule>& rules, const AtomNames& names = {}) {
  std::string text;
  for (const auto& rule : rules) {
    std::string body;
    for (int l : rule.positive) body += (body.empty() ? "" : ", ") + literalName(l, false, names);
    for (int l : rule.negative) body += (body.empty() ? "not " : ", not ") + literalName(l, false, names);
    for (std::size_t i = 0; i < rule.head.size(); ++i) {
      text += (i ? " v " : "") + literalName(rule.head[i], false, names);
    }
    text += rule.head.empty() ? ":- " + body : " :- " + body;
    text += ".\n";
  }
  return text;
}

// As evo writes it for brook, consistency constraints included.
std::string brookText(const std::vector<RandomRule>& rules, int atoms) {
  std::vector<std::string> elements;
  for (const auto& rule : rules) {
    std::string body;
    for (int l : rule.positive) body += (body.empty() ? "" : ", ") + literalName(l, true);
    for (int l : rule.negative) body += (body.empty() ? "~" : ", ~") + literalName(l, true);
    std::string element;
    for (std::size_t i = 0; i < rule.head.size(); ++i) element += (i ? " v " : "") + literalName(rule.head[i], true);
    element += rule.head.empty() ? ":- " + body + "." : " :- " + body + ".";
    elements.push_back(element);
  }
  for (int a = 0; a < atoms; ++a) elements.push_back(":- a" + std::to_string(a) + ", NEG_a" + std::to_string(a) + ".");
  std::string text = "@SET FUNCTION\n@LP({\n";
  for (std::size_t i = 0; i < elements.size(); ++i) text += elements[i] + (i + 1 < elements.size() ? ",\n" : "\n");
  return text + "})\n";
}

bool isModel(const std::vector<RandomRule>& reduct, unsigned set) {
  for (const auto& rule : reduct) {
    bool bodyHolds = true;
    for (int l : rule.positive) bodyHolds &= (set >> l & 1u) != 0;
    if (!bodyHolds) continue;
    bool headHolds = false;
    for (int l : rule.head) headHolds |= (set >> l & 1u) != 0;
    if (!headHolds) return false;
  }
  return true;
}

// S is an answer set when it is consistent and a minimal model of the reduct.
std::vector<unsigned> bruteForceSets(const std::vector<RandomRule>& rules, int atoms) {
  std::vector<unsigned> answers;
  for (unsigned set = 0; set < (1u << (2 * atoms)); ++set) {
    bool consistent = true;
    for (int a = 0; a < atoms; ++a) consistent &= ((set >> (2 * a)) & 3u) != 3u;
    if (!consistent) continue;
    std::vector<RandomRule> reduct;
    for (const auto& rule : rules) {
      bool blocked = false;
      for (int l : rule.negative) blocked |= (set >> l & 1u) != 0;
      if (!blocked) reduct.push_back(RandomRule{rule.head, rule.positive, {}});
    }
    if (!isModel(reduct, set)) continue;
    bool minimal = true;
    for (unsigned subset = (set - 1) & set; minimal && subset != set; subset = (subset - 1) & set) {
      if (isModel(reduct, subset)) minimal = false;
      if (subset == 0) break;
    }
    if (minimal) answers.push_back(set);
  }
  return answers;
}

AnswerSet answerSet(unsigned set, int atoms, const AtomNames& names = {}) {
  AnswerSet answer;
  for (int l = 0; l < 2 * atoms; ++l) {
    if (set >> l & 1u) answer.insert(literalName(l, false, names));
  }
  return answer;
}

std::set<AnswerSet> bruteForce(const std::vector<RandomRule>& rules, int atoms) {
  std::set<AnswerSet> answers;
  for (unsigned set : bruteForceSets(rules, atoms)) answers.insert(answerSet(set, atoms));
  return answers;
}

// A file of the test's own under its TMPDIR (default /tmp).
std::string writeScratch(const std::string& text) {
  const char* base = std::getenv("TMPDIR");
  std::string path = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/evo-differential-XXXXXX";
  int fd = mkstemp(path.data());
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  return path;
}

std::set<AnswerSet> solve(const std::string& solver, const std::string& text, bool brook,
                          const std::string& options = "") {
  std::string path = writeScratch(text);
  ChildProcess process;
  process.arguments = {binaryDir + "/" + solver};
  std::istringstream words(options);
  for (std::string word; words >> word;) process.arguments.push_back(word);
  process.arguments.push_back(path);
  std::string output;
  const ChildExit ended = runChild(process, output);
  std::set<AnswerSet> answers;
  for (std::size_t at = 0; at < output.size();) {
    std::size_t next = std::min(output.find('\n', at), output.size() - 1) + 1;
    std::string printed = output.substr(at, next - at);
    at = next;
    EXPECT_TRUE(printed.starts_with("{") && printed.ends_with("}\n")) << printed;
    AnswerSet answer;
    std::string atoms = printed.substr(1, printed.size() - 3);
    std::size_t start = 0;
    while (start < atoms.size()) {
      std::size_t end = atoms.find(", ", start);
      if (end == std::string::npos) end = atoms.size();
      std::string atom = atoms.substr(start, end - start);
      if (brook && atom.starts_with("NEG_")) atom = "-" + atom.substr(4);
      answer.insert(atom);
      start = end + 2;
    }
    EXPECT_TRUE(answers.insert(answer).second) << "printed twice: " << printed;
  }
  EXPECT_EQ(ended.status, 0) << solver << " " << options << path;
  unlink(path.c_str());
  return answers;
}

std::string show(const std::set<AnswerSet>& answers) {
  std::string text;
  for (const auto& answer : answers) {
    text += "{";
    for (const auto& atom : answer) text += atom + " ";
    text += "}";
  }
  return text;
}

TEST(Differential, BothSolversAgreeWithBruteForce) {
  std::mt19937 random(424242);
  std::uniform_int_distribution<int> atomCount(1, 4);
  for (int round = 0; round < 300; ++round) {
    int atoms = atomCount(random);
    auto rules = randomProgram(random, atoms);
    auto expected = bruteForce(rules, atoms);
    std::string tarn = tarnText(rules);
    // Every other round on several threads: the same answer sets.
    std::string threads = round % 2 ? "-t 4 " : "";
    auto fromTarn = solve("evo-tarn", tarn, false, threads);
    auto fromBrook = solve("evo-brook", brookText(rules, atoms), true, threads);
    ASSERT_EQ(show(fromTarn), show(expected)) << "program:\n" << tarn;
    ASSERT_EQ(show(fromBrook), show(fromTarn)) << "program:\n" << tarn;
  }
}

// Levels of the positive atoms chosen as rejection atoms; -1 for the others.
using Levels = std::vector<int>;

// S is filtered out when some answer set T rejects a proper subset of S's
// rejections: for -min over all levels together; for -strict at some level
// L while agreeing with S on every level above L.
std::vector<unsigned> brutelyMinimal(const std::vector<unsigned>& sets, const Levels& levels, bool strict) {
  int top = *std::max_element(levels.begin(), levels.end());
  auto rejected = [&](unsigned set, int level) {
    unsigned mask = 0;
    for (std::size_t a = 0; a < levels.size(); ++a) {
      bool counts = strict ? levels[a] == level : levels[a] >= 0;
      if (counts && (set >> (2 * a) & 1u)) mask |= 1u << a;
    }
    return mask;
  };
  auto dominates = [&](unsigned t, unsigned s) {
    for (int level = strict ? top : 0; level >= 0; --level) {
      unsigned rt = rejected(t, level), rs = rejected(s, level);
      if (rt != rs) return (rt & rs) == rt;  // a proper subset at the first level that differs
    }
    return false;
  };
  std::vector<unsigned> kept;
  for (unsigned s : sets) {
    if (std::none_of(sets.begin(), sets.end(), [&](unsigned t) { return dominates(t, s); })) kept.push_back(s);
  }
  return kept;
}

TEST(Differential, MinimalRunsAgreeWithBruteForce) {
  std::mt19937 random(171171);
  std::uniform_int_distribution<int> atomCount(2, 5);
  std::uniform_int_distribution<int> level(-1, 2);
  for (int round = 0; round < 300; ++round) {
    int atoms = atomCount(random);
    auto rules = randomProgram(random, atoms);
    // Even loops give programs many answer sets to choose from.
    std::uniform_int_distribution<int> atom(0, atoms - 1);
    for (int loop = 0; loop < 2; ++loop) {
      int p = atom(random), q = atom(random);
      if (p == q) continue;
      rules.push_back(RandomRule{{2 * p}, {}, {2 * q}});
      rules.push_back(RandomRule{{2 * q}, {}, {2 * p}});
    }
    auto sets = bruteForceSets(rules, atoms);
    bool brook = round % 2 == 1;
    Levels levels;
    for (int a = 0; a < atoms; ++a) levels.push_back(level(random));
    // tarn: the rejection atoms are r(k) or s(k), each predicate at one level.
    AtomNames names;
    std::string rej;
    if (brook) {
      for (int a = 0; a < atoms; ++a) {
        if (levels[static_cast<std::size_t>(a)] >= 0) {
          rej += std::to_string(levels[static_cast<std::size_t>(a)]) + " 0 a" + std::to_string(a) + "\n";
        }
      }
    } else {
      int levelOf[2] = {level(random) & 1, 2};
      for (int a = 0; a < atoms; ++a) {
        auto& l = levels[static_cast<std::size_t>(a)];
        if (l < 0) {
          names.predicate.push_back("");
          continue;
        }
        names.predicate.push_back(l % 2 ? "r" : "s");
        l = levelOf[l % 2];
      }
      rej = std::to_string(levelOf[1]) + " 1 r\n" + std::to_string(levelOf[0]) + " 1 s\n";
    }
    std::string program = brook ? brookText(rules, atoms) : tarnText(rules, names);
    std::string rejPath = writeScratch(rej);
    for (bool strict : {false, true}) {
      std::set<AnswerSet> expected;
      for (unsigned set : brutelyMinimal(sets, levels, strict)) expected.insert(answerSet(set, atoms, names));
      // Some runs on several threads, some without the domain heuristic (the
      // first model found is then rarely minimal and the loop must shrink it).
      const char* clingoOptions[] = {"", "-t 3 ", "--heuristic=Vsids ", "-t 2,split --heuristic=Berkmin "};
      std::string option = clingoOptions[(round / 2) % 4] + std::string(strict ? "-strict=" : "-min=") + rejPath + " ";
      auto found = solve(brook ? "evo-brook" : "evo-tarn", program, brook, option);
      ASSERT_EQ(show(found), show(expected)) << option << "\nREJ:\n" << rej << "program:\n" << program;
    }
    unlink(rejPath.c_str());
  }
}
}  // namespace
