// The rules' text goes straight into the program file where it can, or is
// held aside and copied there after the rewriting (as under -debug, whose
// listing reads it again): either way the run gives the same program file,
// standard output and status, and leaves the same files behind. The input
// is large enough for the text to fill many chunks.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

void writeInput(const fs::path& path) {
  std::ofstream out(path);
  for (int level = 0; level < 3; ++level) {
    out << "{\n";
    for (int rule = 0; rule < 3000; ++rule) {
      out << "p" << rule % 500 << "(X) :- q" << rule * 7 % 300 << "(X), not r" << rule % 50 << "(X).\n";
    }
    out << "q1(a). q2(b). r3(a).\n}\n";
  }
}

struct RunResult {
  ChildExit end;
  std::string out;
  std::string program;  // out.lp, when the run had -f=out.lp
  std::set<std::string> work;
  std::set<std::string> temporary;
};

// oldProgram, when not empty, is out.lp before the run.
RunResult runEvo(const std::vector<std::string>& options, const std::string& oldProgram) {
  const ScratchDirectory scratch = makeScratchDirectory("program-file");
  EXPECT_FALSE(scratch.root.empty());
  writeInput(scratch.work / "in.lp");
  if (!oldProgram.empty()) std::ofstream(scratch.work / "out.lp") << oldProgram;
  std::vector<std::string> arguments = {binaryDir + "/evo"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("in.lp");
  RunResult run;
  run.end = waitForChild(startChild({.arguments = arguments,
                                     .directory = scratch.work,
                                     .environment = {{"TMPDIR", scratch.temporary.string()}},
                                     .standardOutput = {scratch.root / "out"},
                                     .standardError = {"/dev/null"}}));
  run.out = readFile(scratch.root / "out");
  if (fs::exists(scratch.work / "out.lp")) run.program = readFile(scratch.work / "out.lp");
  run.work = filesBelow(scratch.work);
  run.temporary = filesBelow(scratch.temporary);
  fs::remove_all(scratch.root);
  return run;
}

struct Row {
  std::string name;
  std::vector<std::string> options;
  std::string oldProgram;
};

TEST(ProgramFileWriting, StraightOrHeldAsideGiveTheSameRun) {
  const std::string tarn = "-p=" + binaryDir + "/evo-tarn";
  const std::string longer(2'000'000, 'x');
  const Row rows[] = {
      {"kept", {"-v", "-f=out.lp"}, ""},
      {"kept over a longer file", {"-v", "-f=out.lp"}, longer},
      {"brook", {"-v", "-P=brook", "-f=out.lp"}, "old\n"},
      {"lean", {"-v", "-O=lean", "-f=out.lp"}, ""},
      // The messages and the text share standard output in today's order.
      {"standard output", {"-v", "-f=/dev/stdout"}, ""},
      // -debug would otherwise keep the succinct rewriting where the run
      // without it evaluates the lean one.
      {"temporary, evaluated", {"-v", "-O=succinct", tarn}, ""},
      {"temporary, not evaluated", {"-v", "-O=succinct"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunResult straight = runEvo(row.options, row.oldProgram);
    std::vector<std::string> debug = row.options;
    debug.push_back("-debug");
    RunResult heldAside = runEvo(debug, row.oldProgram);
    ASSERT_FALSE(straight.end.bySignal);
    EXPECT_EQ(straight.end.status, heldAside.end.status);
    EXPECT_EQ(straight.out, heldAside.out);
    EXPECT_EQ(straight.program, heldAside.program);
    if (!straight.program.empty()) {
      EXPECT_GT(straight.program.size(), 200'000u);
    }
    EXPECT_EQ(straight.work, heldAside.work);
    EXPECT_TRUE(straight.temporary.empty());
    EXPECT_TRUE(heldAside.temporary.empty());
  }
}
}  // namespace
