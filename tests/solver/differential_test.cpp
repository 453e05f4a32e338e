// Both bundled solvers against a brute-force enumerator of answer sets, on
// seeded random propositional programs with default and classical negation,
// constraints and disjunction; and the two dialects against each other.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// Literal k: atom k / 2, classically negated when k is odd.
struct RandomRule {
  std::vector<int> head;  // empty: a constraint
  std::vector<int> positive;
  std::vector<int> negative;  // under default negation
};

using AnswerSet = std::set<std::string>;

std::string literalName(int literal, bool brook) {
  std::string atom = "a" + std::to_string(literal / 2);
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

std::string tarnText(const std::vector<RandomRule>& rules) {
  std::string text;
  for (const auto& rule : rules) {
    std::string body;
    for (int l : rule.positive) body += (body.empty() ? "" : ", ") + literalName(l, false);
    for (int l : rule.negative) body += (body.empty() ? "not " : ", not ") + literalName(l, false);
    for (std::size_t i = 0; i < rule.head.size(); ++i) text += (i ? " v " : "") + literalName(rule.head[i], false);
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
std::set<AnswerSet> bruteForce(const std::vector<RandomRule>& rules, int atoms) {
  std::set<AnswerSet> answers;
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
    if (!minimal) continue;
    AnswerSet answer;
    for (int l = 0; l < 2 * atoms; ++l) {
      if (set >> l & 1u) answer.insert(literalName(l, false));
    }
    answers.insert(answer);
  }
  return answers;
}

std::set<AnswerSet> solve(const std::string& solver, const std::string& text, bool brook) {
  char path[] = "/tmp/evo-differential-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  std::string command = binaryDir + "/" + solver + " " + path;
  std::FILE* output = popen(command.c_str(), "r");
  std::set<AnswerSet> answers;
  char line[4096];
  while (std::fgets(line, sizeof line, output) != nullptr) {
    std::string printed(line);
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
    answers.insert(answer);
  }
  EXPECT_EQ(pclose(output), 0) << command;
  unlink(path);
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
    auto fromTarn = solve("evo-tarn", tarn, false);
    auto fromBrook = solve("evo-brook", brookText(rules, atoms), true);
    ASSERT_EQ(show(fromTarn), show(expected)) << "program:\n" << tarn;
    ASSERT_EQ(show(fromBrook), show(fromTarn)) << "program:\n" << tarn;
  }
}
}  // namespace
