// -f= naming an input file through a link is refused like the name itself:
// the same file is recognised by device and inode, before anything is
// written, and the input keeps its content; so is the file that standard
// input was redirected from. A -f= target that is not a regular file is
// refused when a solver would read the program back from it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
enum class Link { Symbolic, Hard };

class ProgramFileLink : public testing::TestWithParam<Link> {};

// Besides the status and message, the test looks for traces of writing: the input must read back
// unchanged, the work folder must hold just the two names, and the temporary folder must be empty.
TEST_P(ProgramFileLink, IsRefusedAndTheInputStays) {
  const ScratchDirectory scratch = makeScratchDirectory("links");
  ASSERT_FALSE(scratch.root.empty());
  const std::string program = "{ a. b. }\n{ -a :- b. }\n";
  std::ofstream(scratch.work / "tv.lp") << program;
  if (GetParam() == Link::Symbolic) {
    // The target of a symbolic link is resolved from the link's own folder, so the bare name
    // reaches work/tv.lp. A hard link is made from an existing file, which is why both paths are
    // given in full below and why tv.lp is written first.
    fs::create_symlink("tv.lp", scratch.work / "link.lp");
  } else {
    fs::create_hard_link(scratch.work / "tv.lp", scratch.work / "link.lp");
  }

  const std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
  // Standard error goes to the scratch root, not to the work folder, where an extra file would
  // upset the exact listing compared at the end.
  ChildExit end = waitForChild(startChild({.arguments = {binary, "-silent", "-f=link.lp", "tv.lp"},
                                           .directory = scratch.work,
                                           .environment = {{"TMPDIR", scratch.temporary.string()}},
                                           .standardOutput = {"/dev/null"},
                                           .standardError = {scratch.root / "err"}}));
  // Checked before the status, which stands for an exit code only if the child was not ended by a
  // signal.
  ASSERT_FALSE(end.bySignal);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(firstLine(scratch.root / "err"),
            "-f=link.lp names the input file tv.lp, which the rewritten program would overwrite. Aborting.");
  EXPECT_EQ(readFile(scratch.work / "tv.lp"), program);
  EXPECT_EQ(filesBelow(scratch.work), (std::set<std::string>{"link.lp", "tv.lp"}));
  EXPECT_TRUE(filesBelow(scratch.temporary).empty());
  fs::remove_all(scratch.root);
}

// Here the input is not named on the command line: evo has only the open descriptor to compare
// with x.lp, and the message says "standard input" where the other test has a file name.
TEST(ProgramFile, StandardInputFromTheFileIsRefused) {
  const ScratchDirectory scratch = makeScratchDirectory("stdin-file");
  ASSERT_FALSE(scratch.root.empty());
  const std::string program = "{ a. b. }\n{ -a :- b. }\n";
  std::ofstream(scratch.work / "x.lp") << program;
  const std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
  ChildExit end = waitForChild(startChild({.arguments = {binary, "-silent", "-f=x.lp", "-stdin"},
                                           .directory = scratch.work,
                                           .environment = {{"TMPDIR", scratch.temporary.string()}},
                                           .standardInput = {scratch.work / "x.lp"},
                                           .standardOutput = {"/dev/null"},
                                           .standardError = {scratch.root / "err"}}));
  EXPECT_EQ(end.status, 1);
  // The whole error output is compared, closing newline included, so a second message would fail
  // here, while the link test above looks at the first line alone.
  EXPECT_EQ(readFile(scratch.root / "err"),
            "-f=x.lp names the input file standard input, which the rewritten program would overwrite. Aborting.\n");
  EXPECT_EQ(readFile(scratch.work / "x.lp"), program);
  EXPECT_TRUE(filesBelow(scratch.temporary).empty());
  fs::remove_all(scratch.root);
}

// A FIFO would hang the run: the solver would wait to read what evo writes.
TEST(ProgramFile, FifoIsRefusedWhenASolverReadsIt) {
  const ScratchDirectory scratch = makeScratchDirectory("fifo");
  ASSERT_FALSE(scratch.root.empty());
  std::ofstream(scratch.work / "ms.lp") << "{ p. }{ -p. }{ p :- p. }\n";
  // Without the FIFO in place, -f=fifo would name a new file and the refusal would not be tested,
  // so a failure to make it stops the test.
  ASSERT_EQ(mkfifo((scratch.work / "fifo").c_str(), 0600), 0);
  const std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
  // The pending alarm survives the exec, and SIGALRM ends a process that does not handle it. If
  // the refusal were lost, evo would be stopped after 20 seconds and the status check would fail,
  // instead of the test waiting forever.
  ChildExit end = waitForChild(
      startChild({.arguments = {binary, "-silent", "-p=" + std::string(EVO_BINARY_DIR) + "/evo-tarn", "-f=fifo", "ms.lp"},
                  .directory = scratch.work,
                  .environment = {{"TMPDIR", scratch.temporary.string()}},
                  .standardOutput = {scratch.root / "out"},
                  .standardError = {scratch.root / "err"},
                  .beforeExec = [] { alarm(20); }}));
  EXPECT_EQ(end.status, 1);
  // Empty output shows that the refusal came before any answer set was reported.
  EXPECT_EQ(readFile(scratch.root / "out"), "");
  EXPECT_EQ(readFile(scratch.root / "err"),
            "-f=fifo is not a regular file of its own, and the evaluation program reads the rewritten program back "
            "from it. Aborting.\n");
  EXPECT_TRUE(filesBelow(scratch.temporary).empty());
  fs::remove_all(scratch.root);
}

// The generator puts Symbolic or Hard into the test names in place of the indices 0 and 1.
INSTANTIATE_TEST_SUITE_P(Links, ProgramFileLink, testing::Values(Link::Symbolic, Link::Hard),
                         [](const testing::TestParamInfo<Link>& row) {
                           return std::string(row.param == Link::Symbolic ? "Symbolic" : "Hard");
                         });
}  // namespace
