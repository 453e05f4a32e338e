// A large input file, which evo reads in parts on several threads, against
// the same text on standard input, which it reads in order: the same
// program file, messages (but for the input's name in front of them) and
// exit status, for a clean input and for inputs with a message deep inside.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
struct Ending {
  std::string err;
  std::string program;
  int status = -1;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// About 3 MB: 10 programs of rules over many predicates of arity 0 to 3,
// with the line given (1 for none) replaced by another.
std::string input(std::size_t replacedLine, const std::string& replacement) {
  std::mt19937 random(7);
  auto below = [&random](unsigned bound) { return static_cast<unsigned>(random() % bound); };
  std::string text;
  std::size_t line = 1;
  auto add = [&](const std::string& statement) {
    text += line == replacedLine ? replacement : statement;
    text += '\n';
    ++line;
  };
  auto atom = [](unsigned p, const char* arguments) {
    const unsigned arity = p % 4;
    std::string written = (p % 5 == 0 ? "-p" : "p") + std::to_string(p);
    if (arity == 0) return written;
    return written + "(" + std::string(arguments, 2 * arity - 1) + ")";
  };
  for (int program = 0; program < 10; ++program) {
    add("{");
    for (int rule = 0; rule < 9000; ++rule) {
      const unsigned head = below(4000), body = below(1000) * 4 + 3, negated = below(4000);
      add(rule % 3 == 0 ? atom(head, "a,b,c") + "."
                        : atom(head, "X,Y,Z") + " :- " + atom(body, "X,Y,Z") + ", not " + atom(negated, "X,Y,Z") + ".");
    }
    add("}");
  }
  return text;
}

class ParallelInput : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = makeScratchDirectory("parallel-input");
    ASSERT_FALSE(scratch_.root.empty());
  }
  void TearDown() override { fs::remove_all(scratch_.root); }

  // evo on the file, or on the same text as standard input.
  Ending run(bool fromFile) {
    const fs::path& dir = scratch_.work;
    std::vector<std::string> arguments = {std::string(EVO_BINARY_DIR) + "/evo", "-silent", "-f=out.lp"};
    arguments.push_back(fromFile ? "in.lp" : "-stdin");
    fs::remove(dir / "out.lp");
    ChildExit end = waitForChild(startChild({.arguments = arguments,
                                             .directory = dir,
                                             .environment = {{"TMPDIR", scratch_.temporary.string()}},
                                             .standardInput = fromFile ? ChildStream{"/dev/null"} : ChildStream{"in.lp"},
                                             .standardOutput = {dir / "stdout.txt"},
                                             .standardError = {dir / "err.txt"}}));
    Ending result{readFile(dir / "err.txt"), readFile(dir / "out.lp"), end.status};
    // A message names the file it is about: in.lp, or standard input.
    for (const std::string name : {"in.lp: ", "standard input: "}) {
      for (std::size_t at = 0; (at = result.err.find(name + "line ", at)) != std::string::npos;) {
        result.err.erase(at, name.size());
      }
    }
    return result;
  }

  void expectSameAsInOrder(const std::string& text) {
    std::ofstream(scratch_.work / "in.lp", std::ios::binary) << text;
    const Ending inOrder = run(false);
    const Ending inParts = run(true);
    EXPECT_EQ(inParts.status, inOrder.status);
    EXPECT_EQ(inParts.err, inOrder.err);
    EXPECT_TRUE(inParts.program == inOrder.program) << "the program files differ";
  }

  ScratchDirectory scratch_;
};

TEST_F(ParallelInput, CleanInput) { expectSameAsInOrder(input(1, "")); }

// Far into the file: another arity, another arity of the complement, an
// unsafe rule, a token that fits nowhere, a statement over two parts' worth
// of lines; and near its end.
TEST_F(ParallelInput, MessageDeepInside) {
  for (std::size_t line : {45000u, 89000u}) {
    for (const std::string& replacement :
         {std::string("p1(a, b)."), std::string("-p4(a)."), std::string("p2(X, Y) :- not p3(X, Y, Z)."),
          std::string("p1(a) $ p1(b)."), std::string("p1(X) :-\n\n p3(X, Y, Z).\n%.\n")}) {
      SCOPED_TRACE(replacement);
      expectSameAsInOrder(input(line, replacement));
    }
  }
}
}  // namespace
