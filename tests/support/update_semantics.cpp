// The update semantics by brute force, random update sequences, and runs of
// evo on them; shared by the differential tests of the minimality paths and
// of the lean rewriting.
#include "support/update_semantics.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "support/child_process.h"

namespace fs = std::filesystem;

namespace semantics {
// The values that groundSequence puts in for X, and the arguments of the d facts that bind it.
const std::vector<std::string> constants = {"c1", "c2"};

// An empty argument marks a propositional literal, so the result is "-a" or "-p(X)".
std::string text(const Literal& literal) {
  std::string atom = (literal.classical ? "-" : "") + literal.predicate;
  return literal.argument.empty() ? atom : atom + "(" + literal.argument + ")";
}

// Writes the sequence as evo input, one braced program after another. Positive literals come first
// in each body, so the first negative one needs a comma only if a positive one precedes it.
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
std::vector<Program> randomSequence(std::mt19937& random, bool firstOrder, bool languageForms) {
  // Gives 0 to n - 1. The standard does not fix the algorithm of uniform_int_distribution, so the
  // same seed may give other sequences with another standard library.
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::vector<std::string> propositional = firstOrder ? std::vector<std::string>{"a"}
                                                      : std::vector<std::string>{"a", "b", "c"};
  std::vector<std::string> choices;
  std::vector<Literal> heads;  // of the older programs
  // classicalOneIn is the odds of classical negation: 4 negates one literal in four.
  // variableAllowed lets X stand as the argument.
  auto userLiteral = [&](bool variableAllowed, int classicalOneIn) {
    Literal l;
    if (firstOrder && pick(3) != 0) {
      l.predicate = pick(2) == 0 ? "p" : "q";
      l.argument = variableAllowed && pick(2) == 0 ? "X" : constants[pick(2)];
      // Swaps a constant for an interval or a pool, which ruleInstances later expands. "2..1" is
      // empty on purpose, to cover rules that have no instance.
      if (languageForms && l.argument != "X" && pick(3) == 0) {
        static const char* const forms[] = {"-1", "1..2", "c1;c2", "c2;-1", "2..1", "-1..1"};
        l.argument = forms[pick(6)];
      }
    } else {
      l.predicate = propositional[pick(static_cast<int>(propositional.size()))];
    }
    l.classical = pick(classicalOneIn) == 0;
    return l;
  };
  auto bodyLiteral = [&]() {
    // choices already holds this program's own pair when its rules are built, so a body can refer
    // to the choices of this level and of older ones.
    if (!choices.empty() && pick(2) == 0) return Literal{choices[pick(static_cast<int>(choices.size()))], "", false};
    return userLiteral(true, 3);
  };
  std::vector<Program> sequence(pick(3) == 0 ? 2 : 3);
  for (std::size_t level = 0; level < sequence.size(); ++level) {
    Program& program = sequence[level];
    // No other rule has d in its head, so these facts cannot be rejected and X ranges over both
    // constants at each level.
    if (firstOrder && level == 0) {
      for (const auto& constant : constants) program.push_back(Rule{false, Literal{"d", constant, false}, {}, {}});
    }
    std::vector<std::string> ownChoice;
    if (level > 0 && pick(4) != 0) {
      // The level in the names keeps the pairs of different programs apart. Level 1 gets "x1 :-
      // not y1." and "y1 :- not x1.", so one of the two can hold in each answer set.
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
      // Takes the head of an older rule and flips its sign, which makes the two rules conflict.
      // heads is filled only after a program is complete, so a program does not draw on its own
      // heads here.
      if (!rule.constraint && !heads.empty() && pick(3) != 0) {
        rule.head = heads[pick(static_cast<int>(heads.size()))];
        rule.head.classical = !rule.head.classical;
      }
      // Tying the rule to one side of the program's own choice makes its conflicts arise in some
      // candidates and not in others.
      if (!ownChoice.empty() && pick(4) != 0) rule.positive.push_back(Literal{ownChoice[pick(2)], "", false});
      for (int i = pick(2); i > 0; --i) rule.positive.push_back(bodyLiteral());
      for (int i = pick(2); i > 0; --i) rule.negative.push_back(bodyLiteral());
      // A constraint with an empty body would be violated by each candidate and leave no answer
      // sets to compare.
      if (rule.constraint && rule.positive.empty() && rule.negative.empty()) rule.positive.push_back(bodyLiteral());
      bool usesVariable = rule.head.argument == "X";
      for (const auto& l : rule.positive) usesVariable |= l.argument == "X";
      for (const auto& l : rule.negative) usesVariable |= l.argument == "X";
      // Binds X wherever it occurs, including in a head or a negative literal, which do not bind
      // it. groundSequence relies on this when it looks for X in positive literals alone.
      if (usesVariable) rule.positive.insert(rule.positive.begin(), Literal{"d", "X", false});
      program.push_back(rule);
    }
    for (const Rule& rule : program) {
      // Leaves out d and the choice atoms, recognised by their first letter, so that later
      // programs do not contradict them.
      if (!rule.constraint && rule.head.predicate != "d" && rule.head.predicate[0] != 'x' &&
          rule.head.predicate[0] != 'y') {
        heads.push_back(rule.head);
      }
    }
  }
  return sequence;
}

// Expands an argument to its values: "-1..1" gives -1, 0 and 1, "2..1" gives none, "c1;c2" gives
// both constants, and a plain argument, X included, gives itself. The bounds of an interval must
// be integers, or std::stoi throws.
std::vector<std::string> instancesOf(const std::string& argument) {
  if (std::size_t dots = argument.find(".."); dots != std::string::npos) {
    std::vector<std::string> values;
    for (int value = std::stoi(argument.substr(0, dots)); value <= std::stoi(argument.substr(dots + 2)); ++value) {
      values.push_back(std::to_string(value));
    }
    return values;
  }
  std::vector<std::string> values;
  std::size_t start = 0;
  for (std::size_t semicolon; (semicolon = argument.find(';', start)) != std::string::npos; start = semicolon + 1) {
    values.push_back(argument.substr(start, semicolon - start));
  }
  values.push_back(argument.substr(start));
  return values;
}

namespace {
// The rule once for each way of choosing an instance of each of its
// literals, the first literal varying slowest.
std::vector<Rule> ruleInstances(const Rule& rule) {
  // Pointers into copy, through which each combination is written in place. The vectors of copy
  // must not grow or shrink while these are in use.
  std::vector<Literal*> written;
  Rule copy = rule;
  if (!copy.constraint) written.push_back(&copy.head);
  for (auto& l : copy.positive) written.push_back(&l);
  for (auto& l : copy.negative) written.push_back(&l);
  std::vector<std::vector<std::string>> choices;
  for (Literal* l : written) {
    // A literal without an argument gets one empty choice, so it takes part in the counting
    // without adding combinations. One literal with no values, even a negative one, removes the
    // whole rule.
    choices.push_back(l->argument.empty() ? std::vector<std::string>{""} : instancesOf(l->argument));
    if (choices.back().empty()) return {};
  }
  std::vector<Rule> instances;
  std::vector<std::size_t> chosen(written.size(), 0);
  while (true) {
    for (std::size_t at = 0; at < written.size(); ++at) written[at]->argument = choices[at][chosen[at]];
    instances.push_back(copy);
    // Counts like an odometer: the last literal advances, and one that runs out returns to 0 and
    // moves its left neighbour on. Two literals with two values each go 00, 01, 10, 11. When the
    // first runs out, at reaches 0 and the list is complete.
    std::size_t at = written.size();
    while (at > 0 && ++chosen[at - 1] == choices[at - 1].size()) chosen[--at] = 0;
    if (at == 0) return instances;
  }
}

// Atom number k owns the literals 2k and 2k + 1, the second being its classical negation, so id ^
// 1 is the complement. The two names are pushed together to keep literalNames in step with these
// numbers.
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
}  // namespace

Ground groundSequence(const std::vector<Program>& sequence) {
  Ground ground;
  for (unsigned level = 0; level < sequence.size(); ++level) {
    std::vector<Rule> rules;
    for (const Rule& written : sequence[level]) {
      // Intervals and pools are expanded first and X is replaced afterwards, so each instance is
      // grounded once for each constant.
      for (Rule& instance : ruleInstances(written)) rules.push_back(std::move(instance));
    }
    for (const Rule& rule : rules) {
      bool usesVariable = false;
      for (const auto& l : rule.positive) usesVariable |= l.argument == "X";
      // A rule without X is grounded once, with an empty constant that is not used.
      std::vector<std::string> substitutions = usesVariable ? constants : std::vector<std::string>{""};
      for (const auto& constant : substitutions) {
        // The id is the rule's position in ground.rules and serves as an index into the rejected
        // vector. A constraint keeps -1 as its head, so constraint has to be tested before head is
        // used as an index.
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

namespace {
// An empty body holds. The vector is indexed by literal number.
bool bodyHolds(const GroundRule& rule, const std::vector<bool>& in) {
  for (int l : rule.positive) {
    if (!in[l]) return false;
  }
  for (int l : rule.negative) {
    if (in[l]) return false;
  }
  return true;
}
}  // namespace

// Tries each consistent set of literals, 3^n for n atoms, so it suits small programs only. levels
// must exceed the level of each ground rule, because the rejected sets are indexed by it.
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
      // A literal that is the head of no rule cannot be derived, so the candidate is dropped
      // before the costlier steps.
      if (!isHead[l]) possible = false;
      in[l] = true;
    }
    if (possible) {
      std::vector<bool> rejected(ground.rules.size(), false);
      // Goes from the newest level down, because a rule that is itself rejected cannot reject
      // others, and that must be settled first. With "a.", "-a.", "a." from oldest to newest and
      // the candidate {a}, the newest rule rejects "-a.", which therefore leaves the oldest "a."
      // in place.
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
      // Repeats until a pass adds nothing. Negative literals are checked against the candidate, as
      // the reduct demands, but positive ones against what has been derived so far.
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
        // Constraints are neither rejected nor overridden, so those of all levels must hold.
        if (rule.constraint && bodyHolds(rule, in)) constraintsHold = false;
      }
      // Equality rules out literals without support: for "a :- a." the candidate {a} has an empty
      // least model and fails.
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
    // Advances choice as a base-3 number with its lowest digit first; a digit that reaches 3 goes
    // back to 0 and carries. A carry out of the last digit ends the search. Without atoms the
    // empty candidate is tried once.
    std::size_t k = 0;
    while (k < atomCount && ++choice[k] == 3) choice[k++] = 0;
    if (k == atomCount) break;
  }
  return found;
}

namespace {
bool properSubset(const std::set<std::size_t>& a, const std::set<std::size_t>& b) {
  // std::includes needs sorted ranges, which std::set provides; the size test makes the subset
  // proper.
  return a.size() < b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end());
}
}  // namespace

namespace {
bool below(const UpdateAnswerSet& a, const UpdateAnswerSet& b, bool strict) {
  // Compares the rejected rules of all levels together. Rule ids are unique across levels, so
  // merging them loses nothing.
  if (!strict) {
    std::set<std::size_t> all, allB;
    for (const auto& level : a.rejected) all.insert(level.begin(), level.end());
    for (const auto& level : b.rejected) allB.insert(level.begin(), level.end());
    return properSubset(all, allB);
  }
  // The newest level at which the two differ decides alone. If a rejects {5} at level 1 and {0,1}
  // at level 0, and b rejects {5,6} and {0}, then a is below b here, although the merged sets are
  // not comparable.
  for (std::size_t level = a.rejected.size(); level-- > 0;) {
    if (a.rejected[level] == b.rejected[level]) continue;
    return properSubset(a.rejected[level], b.rejected[level]);
  }
  return false;
}
}  // namespace

std::set<std::set<std::string>> expectedAnswerSets(const std::vector<Program>& sequence, Minimality minimality) {
  auto all = updateAnswerSets(groundSequence(sequence), static_cast<unsigned>(sequence.size()));
  std::set<std::set<std::string>> minimal;
  for (const auto& candidate : all) {
    bool dominated = false;
    if (minimality != Minimality::None) {
      // The candidate is compared with itself as well, which does no harm because below() is false
      // for equal rejections.
      for (const auto& other : all) dominated |= below(other, candidate, minimality == Minimality::Strict);
    }
    if (!dominated) minimal.insert(candidate.atoms);
  }
  return minimal;
}

Outcome runEvo(const std::string& evo, const fs::path& dir, const fs::path& temporary,
               std::vector<std::string> arguments) {
  // The program's path becomes the first argument, ahead of the options.
  arguments.insert(arguments.begin(), evo);
  const char* path = std::getenv("PATH");
  ChildProcess process;
  process.arguments = std::move(arguments);
  process.directory = dir;
  process.inheritEnvironment = false;
  process.environment = {{"TMPDIR", temporary.string()}, {"PATH", path != nullptr ? path : "/usr/bin:/bin"}};
  process.standardOutput.path = dir / "out.txt";
  process.standardError.path = dir / "err.txt";
  ChildExit end = waitForChild(startChild(process));
  Outcome outcome;
  outcome.status = end.status;
  // Read only after waitForChild has returned, so that the output is complete.
  outcome.out = readFile(process.standardOutput.path);
  outcome.err = readFile(process.standardError.path);
  return outcome;
}

// Expects a line such as "{a, p(c1)}" with its braces and splits it at a comma followed by a
// space. "{}" gives the empty set.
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

// What one evo run reports, checked against the expected answer sets.
std::string checkRun(const Outcome& outcome, const std::set<std::set<std::string>>& expected, Reasoning reasoning,
                     const std::string& goal) {
  // An empty result means the run passed; otherwise the text says what differed.
  if (outcome.status != 0 || !outcome.err.empty()) {
    return "status " + std::to_string(outcome.status) + ", standard error: " + outcome.err;
  }
  std::vector<std::string> lines;
  std::istringstream stream(outcome.out);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  if (reasoning == Reasoning::All) {
    // A multiset, so that an answer set printed twice is still noticed after the comparison as
    // plain sets has succeeded.
    std::multiset<std::set<std::string>> reported;
    for (const auto& line : lines) {
      if (line.empty() || line.front() != '{' || line.back() != '}') return "unexpected line: " + line;
      reported.insert(atomsOf(line));
    }
    if (std::set<std::set<std::string>>(reported.begin(), reported.end()) != expected) return "other answer sets";
    if (reported.size() != expected.size()) return "an answer set reported twice";
    return {};
  }
  // Cautious starts true and brave false, so with no answer sets the goal is a cautious
  // consequence but not a brave one.
  bool truth = reasoning == Reasoning::Cautious;
  for (const auto& answer : expected) {
    if (reasoning == Reasoning::Brave && answer.count(goal)) truth = true;
    if (reasoning == Reasoning::Cautious && !answer.count(goal)) truth = false;
  }
  if (lines.empty() || lines[0] != (truth ? "true." : "false.")) return "wrong outcome for goal " + goal;
  // A second line is due when one answer set can prove the outcome: one with the goal for a true
  // brave answer, one without it for a false cautious answer.
  bool witnessed = (reasoning == Reasoning::Brave) == truth;
  if (lines.size() != (witnessed ? 2u : 1u)) return "wrong number of lines";
  if (witnessed) {
    auto witness = atomsOf(lines[1]);
    // The witness has to be an expected answer set and must contain the goal for brave reasoning
    // and lack it for cautious.
    if (!expected.count(witness) || (witness.count(goal) != 0) != (reasoning == Reasoning::Brave)) {
      return "a wrong witness: " + lines[1];
    }
  }
  return {};
}

// Fewer by default in sanitizer builds, whose evo runs are many times slower.
#if defined(__SANITIZE_ADDRESS__)
const unsigned defaultSeeds = 100;
#else
const unsigned defaultSeeds = 300;
#endif

unsigned seedsPerMode() {
  const char* text = std::getenv("EVO_DIFFERENTIAL_SEEDS");
  // Text that does not start with a number reads as 0 and so gives the default, as does an unset
  // variable.
  unsigned long seeds = text != nullptr ? std::strtoul(text, nullptr, 10) : 0;
  return seeds > 0 ? static_cast<unsigned>(seeds) : defaultSeeds;
}
}  // namespace semantics
