// -explain checked against the solver itself: evo keeps its rewritten
// program (-f=), the bundled solver runs it directly, and for each answer
// set (both list them in the same order) every explained rule must have its
// rejection atom in the solver's answer set, every rejection atom there must
// be explained, and every rejecting rule must be newer, have the complement
// of the rejected head as its head, that head must hold and so must its
// body. The text lines
// must say the same as the JSON entries. An interrupt under -json still
// leaves one valid document.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
const std::string buildDir = EVO_BINARY_DIR;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The words of a list of options written with blanks between them.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> list;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) list.push_back(word);
  return list;
}

// Runs arguments in the scratch working directory with its own TMPDIR;
// returns standard output.
std::string run(const ScratchDirectory& scratch, std::vector<std::string> arguments,
                const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  ChildProcess process;
  process.arguments = std::move(arguments);
  process.directory = scratch.work;
  process.environment = {{"TMPDIR", scratch.temporary.string()}};
  process.standardError = ChildStream{"/dev/null"};
  std::string out;
  runChild(process, out);
  return out;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The atoms of an answer-set line "{a, p(1,x), NEG_b}", brook's NEG_ read
// back as "-".
std::set<std::string> atomsOf(std::string line) {
  std::set<std::string> atoms;
  line = line.substr(1, line.size() - 2);
  std::string atom;
  int depth = 0;
  auto finish = [&]() {
    std::size_t first = atom.find_first_not_of(' ');
    if (first != std::string::npos) {
      atom = atom.substr(first);
      if (atom.starts_with("NEG_")) atom = "-" + atom.substr(4);
      atoms.insert(atom);
    }
    atom.clear();
  };
  for (char c : line) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      finish();
    } else {
      atom += c;
    }
  }
  finish();
  return atoms;
}

std::string headOf(const std::string& ruleText) {
  std::size_t end = ruleText.find(" :- ");
  return end == std::string::npos ? ruleText.substr(0, ruleText.size() - 1) : ruleText.substr(0, end);
}

// The body literals of a rule instance's text, split at the commas outside
// parentheses.
std::vector<std::string> bodyOf(const std::string& ruleText) {
  std::vector<std::string> literals;
  std::size_t start = ruleText.find(" :- ");
  if (start == std::string::npos) return literals;
  std::string body = ruleText.substr(start + 4, ruleText.size() - start - 5);
  std::string literal;
  int depth = 0;
  for (char c : body) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      literals.push_back(literal);
      literal.clear();
    } else if (c != ' ' || !literal.empty()) {
      literal += c;
    }
  }
  literals.push_back(literal);
  return literals;
}

std::string complementOf(const std::string& literal) {
  return literal.starts_with("-") ? literal.substr(1) : "-" + literal;
}

std::string placeText(const Json& reference) {
  return reference["File"].get<std::string>() + ":" + std::to_string(reference["Line"].get<unsigned>()) +
         " (program " + std::to_string(reference["Program"].get<unsigned>()) + ") " +
         reference["Text"].get<std::string>();
}

struct ExplainedInput {
  const char* name;
  const char* type;  // tarn or brook
  const char* text;
  const char* options = "";        // more of evo's options
  const char* solverOptions = "";  // and the solver's, also given to evo with -o=
};

class Explanation : public testing::TestWithParam<ExplainedInput> {};

TEST_P(Explanation, AgreesWithTheSolversAnswerSets) {
  const ExplainedInput& input = GetParam();
  const ScratchDirectory scratch = makeScratchDirectory("explain");
  ASSERT_FALSE(scratch.root.empty());
  std::ofstream(scratch.work / "in.lp") << input.text;
  const std::string type = input.type;
  const std::string solver = buildDir + "/evo-" + type;
  std::vector<std::string> evo = {buildDir + "/evo", "-silent", "-P=" + type, "-p=" + quoted(solver), "-explain"};
  for (std::string& word : words(input.options)) evo.push_back(std::move(word));
  if (*input.solverOptions != '\0') evo.push_back(std::string("-o=") + input.solverOptions);

  Json document = Json::parse(run(scratch, evo, {"-json", "-f=kept.lp", "in.lp"}), nullptr, false);
  ASSERT_FALSE(document.is_discarded());
  const Json& witnesses = document["Call"][0]["Witnesses"];
  std::vector<std::string> full;
  for (const auto& line : splitLines(run(scratch, {solver}, [&] {
                                  std::vector<std::string> more = words(input.solverOptions);
                                  more.push_back("kept.lp");
                                  return more;
                                }()))) {
    if (line.starts_with("{")) full.push_back(line);
  }
  ASSERT_EQ(full.size(), witnesses.size());
  ASSERT_FALSE(witnesses.empty());

  std::vector<std::string> expectedLines;
  for (std::size_t at = 0; at < witnesses.size(); ++at) {
    const Json& witness = witnesses[at];
    const std::set<std::string> answer = atomsOf(full[at]);
    std::set<std::string> value;
    for (const Json& atom : witness["Value"]) value.insert(atom.get<std::string>());
    for (const auto& atom : value) ASSERT_TRUE(answer.count(atom)) << atom << " is not in " << full[at];
    expectedLines.emplace_back();

    std::set<std::string> explained;
    for (const Json& rejected : witness["Rejected"]) {
      const std::string rejection = rejected["Rejection"].get<std::string>();
      const std::string prefix = "rej_P" + std::to_string(rejected["Program"].get<unsigned>()) + "_R" +
                                 std::to_string(rejected["Rule"].get<unsigned>());
      EXPECT_TRUE(rejection.starts_with(prefix)) << rejection << " does not name the rule " << prefix;
      EXPECT_TRUE(answer.count(rejection)) << rejection << " is not in " << full[at];
      explained.insert(rejection);
      const std::string head = headOf(rejected["Text"].get<std::string>());
      ASSERT_FALSE(rejected["RejectedBy"].empty()) << rejection;
      std::string line = "Rejected " + placeText(rejected);
      bool first = true;
      for (const Json& by : rejected["RejectedBy"]) {
        EXPECT_GT(by["Program"].get<unsigned>(), rejected["Program"].get<unsigned>());
        const std::string byHead = headOf(by["Text"].get<std::string>());
        EXPECT_EQ(byHead, complementOf(head)) << by["Text"] << " does not reject " << rejected["Text"];
        EXPECT_TRUE(value.count(byHead)) << byHead << " does not hold in " << full[at];
        // The instance is applied: its body holds (built-ins, written
        // with blanks or "#", are left out).
        for (const auto& literal : bodyOf(by["Text"].get<std::string>())) {
          if (literal.starts_with("not ")) {
            EXPECT_FALSE(answer.count(literal.substr(4))) << by["Text"] << " is not applied in " << full[at];
          } else if (literal.find(' ') == std::string::npos && !literal.starts_with("#")) {
            EXPECT_TRUE(answer.count(literal)) << by["Text"] << " is not applied in " << full[at];
          }
        }
        line += (first ? "  by " : "  and ") + placeText(by);
        first = false;
      }
      expectedLines.back() += expectedLines.back().empty() ? line : "\n" + line;
    }
    for (const auto& atom : answer) {
      if (atom.starts_with("rej_P")) {
        EXPECT_TRUE(explained.count(atom)) << atom << " is not explained";
      }
    }
    if (witness["Rejected"].empty()) expectedLines.back() = "No rule rejected.";
  }

  // The text form of the same program: each answer set's line, then its
  // explanation lines.
  const std::vector<std::string> text = splitLines(run(scratch, evo, {"-f=kept.lp", "in.lp"}));
  std::string explanations;
  for (const auto& line : text) {
    if (!line.starts_with("{")) explanations += (explanations.empty() ? "" : "\n") + line;
  }
  std::string expected;
  for (const auto& lines : expectedLines) expected += (expected.empty() ? "" : "\n") + lines;
  EXPECT_EQ(explanations, expected);
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Explanation,
    testing::Values(
        ExplainedInput{"overview", "tarn", "{ a. }\n{ -a :- b.  b. }\n"},
        ExplainedInput{"firstOrder", "tarn",
                       "{ p(X) :- q(X, Y), not r(Y). q(a, b). }\n{ -p(a) :- s. r(Z) :- t(Z, _). }\n"
                       "{ s. -q(X, Y) :- t(X, Y), Y > 2. t(c, 3). }\n"},
        ExplainedInput{"twoNewerPrograms", "tarn",
                       "{ a.  p(X) :- q(X). q(1). q(2). }\n{ -a.  -p(1). }\n{ -a :- b.  b.  -p(X) :- q(X), X > 1. }\n"},
        ExplainedInput{"choices", "tarn",
                       "{ a. b. }\n{ x :- not y.  y :- not x.  -a :- x.  -b :- x.  -a :- y. }\n"},
        ExplainedInput{"choicesBrook", "brook",
                       "{ a. b. }\n{ x :- not y.  y :- not x.  -a :- x.  -b :- x.  -a :- y. }\n"},
        ExplainedInput{"arithmetic", "tarn",
                       "{ r(Y) :- q(X), Y = X + 1.  q(1). q(2). }\n{ -r(Z) :- q(Z), not s(Z).  s(1). }\n"},
        ExplainedInput{"threeLevels", "tarn",
                       "{ a. -b. }\n{ b :- a.  -a :- c. }\n{ c :- not d.  -b. }\n"},
        ExplainedInput{"noRejection", "tarn", "{ a. }\n{ b :- a. }\n"},
        ExplainedInput{"firstOrderLean", "tarn",
                       "{ p(X) :- q(X, Y), not r(Y). q(a, b). }\n{ -p(a) :- s. r(Z) :- t(Z, _). }\n"
                       "{ s. -q(X, Y) :- t(X, Y), Y > 2. t(c, 3). }\n",
                       "-O=lean"},
        ExplainedInput{"builtins", "tarn",
                       "{ n(1). n(2). n(3). big(X) :- n(X). low(X) :- n(X). c(a). c(b). keep(X) :- c(X). }\n"
                       "{ -big(X) :- n(X), Y = X * 2, Y > 3.  -low(Y) :- n(X), #succ(X, Y).\n"
                       "  -keep(X) :- c(X), X > a.  -keep(X) :- c(X), X != b, #int(Z), Z == 1. }\n",
                       "", "-N=5"},
        ExplainedInput{"choicesPlain", "tarn",
                       "{ a. b. }\n{ x :- not y.  y :- not x.  -a :- x.  -b :- x.  -a :- y. }\n", "-O=plain"}),
    [](const testing::TestParamInfo<ExplainedInput>& each) { return std::string(each.param.name); });

// An interrupt while the solver runs: the witnesses so far, "UNKNOWN", and
// a document that a JSON parser reads; the status is that of any interrupt.
TEST(JsonDocument, StaysValidWhenInterrupted) {
  const ScratchDirectory scratch = makeScratchDirectory("json-signal");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  std::ofstream(dir / "in.lp") << "a.\n";
  std::ofstream(dir / "solver") << "#!/bin/sh\necho '{a}'\necho started > started\nexec sleep 60\n";
  fs::permissions(dir / "solver", fs::perms::owner_all);
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  ChildProcess process;
  process.arguments = {buildDir + "/evo", "-silent", "-json", "-explain", "-p=./solver", "in.lp"};
  process.directory = dir;
  process.environment = {{"TMPDIR", scratch.temporary.string()}};
  process.standardOutput = ChildStream{{}, output[1]};
  process.standardError = ChildStream{"/dev/null"};
  pid_t evo = startChild(process);
  close(output[1]);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(dir / "started") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(fs::exists(dir / "started"));
  // The witness is read once the solver has written it; give the reader a
  // moment, the document is valid either way.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(evo, SIGINT);
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(output[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(output[0]);
  const ChildExit end = waitForChild(evo);
  ASSERT_FALSE(end.bySignal);
  EXPECT_EQ(end.status, 128 + SIGINT);
  Json document = Json::parse(text, nullptr, false);
  ASSERT_FALSE(document.is_discarded()) << text;
  EXPECT_EQ(document["Result"], "UNKNOWN");
  EXPECT_EQ(document["Models"]["More"], "yes");
  EXPECT_EQ(document["Interrupted"], true);
  const Json& witnesses = document["Call"][0]["Witnesses"];
  EXPECT_EQ(document["Models"]["Number"], witnesses.size());
  EXPECT_EQ(witnesses, Json::parse(R"([{"Value": ["a"], "Rejected": []}])"));
  for (const auto& name : filesBelow(scratch.temporary)) ADD_FAILURE() << "left behind: " << name;
  fs::remove_all(scratch.root);
}
}  // namespace
