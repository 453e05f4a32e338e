// The ways the machine can end a run: an interrupt or termination signal
// during a -min run removes the temporary program and candidate files, ends
// the running solver and ends evo with 128 plus the signal number (also for
// SIGQUIT and SIGPIPE); running out of memory ends it with a message and
// status 2.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
class Interrupt : public testing::TestWithParam<int> {};

TEST_P(Interrupt, CleansUpAndEndsTheSolver) {
  const ScratchDirectory scratch = makeScratchDirectory("signal");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  std::ofstream(dir / "in.lp") << "{ a. } { -a :- not b. }\n";
  std::ofstream(dir / "solver") << "#!/bin/sh\n"
                                   "case \"$1\" in *_MM*) echo $$ > sleeper.pid; exec sleep 60;; esac\n"
                                   "echo '{-a, rej_P0_R0}'\n";
  fs::permissions(dir / "solver", fs::perms::owner_all);
  const std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
  pid_t evo = startChild({.arguments = {binary, "-silent", "-min", "-p=./solver", "in.lp"},
                          .directory = dir,
                          .environment = {{"TMPDIR", scratch.temporary.string()}},
                          .standardOutput = {"/dev/null"}});
  pid_t sleeper = awaitProcessId(dir / "sleeper.pid");
  ASSERT_GT(sleeper, 0) << "the candidate test never started";
  EXPECT_EQ(filesBelow(scratch.temporary).size(), 2u) << "program and candidate file exist during the test";

  kill(evo, GetParam());
  ChildExit end = waitForChild(evo);
  ASSERT_FALSE(end.bySignal);
  EXPECT_EQ(end.status, 128 + GetParam());

  bool sleeperGone = goneSoon(sleeper);
  EXPECT_TRUE(sleeperGone) << "the candidate's solver is still running";
  if (!sleeperGone) kill(sleeper, SIGKILL);
  for (const auto& name : filesBelow(scratch.temporary)) ADD_FAILURE() << "left behind: " << name;
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt, testing::Values(SIGINT, SIGTERM, SIGQUIT, SIGPIPE));

#if !defined(__SANITIZE_ADDRESS__)
// Running out of memory ends the run with a message and status 2. (Not in
// the sanitizer build, whose runtime needs far more address space than the
// limit leaves.)
// evo with -silent, the options and a large input in scratch's working
// directory, under an address-space limit of 256 MB that the input exceeds;
// its messages go to err.txt there.
ChildExit runOutOfMemory(const ScratchDirectory& scratch, const std::vector<std::string>& options,
                         ChildStream standardOutput) {
  const fs::path& dir = scratch.work;
  {
    std::ofstream input(dir / "big.lp");
    for (int i = 0; i < 400000; ++i) input << "p" << i << "(X, c" << i << ") :- q" << i << "(X), not r(X).\n";
  }
  std::vector<std::string> arguments = {std::string(EVO_BINARY_DIR) + "/evo", "-silent"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("big.lp");
  return waitForChild(startChild({.arguments = arguments,
                                  .directory = dir,
                                  .environment = {{"TMPDIR", scratch.temporary.string()}},
                                  .standardOutput = standardOutput,
                                  .standardError = {dir / "err.txt"},
                                  .beforeExec = [] {
                                    struct rlimit limit {256L << 20, 256L << 20};
                                    setrlimit(RLIMIT_AS, &limit);
                                  }}));
}

TEST(OutOfMemory, EndsWithAMessageAndStatusTwo) {
  const ScratchDirectory scratch = makeScratchDirectory("memory");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  ChildExit end = runOutOfMemory(scratch, {}, {"/dev/null"});
  ASSERT_FALSE(end.bySignal) << "ended by signal " << end.status - 128;
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(firstLine(dir / "err.txt"), "Out of memory. Aborting.");
  fs::remove_all(scratch.root);
}

// Under -json the document is closed without allocating: one valid
// document, "UNKNOWN", status 2 as without it.
TEST(OutOfMemory, LeavesAValidJsonDocument) {
  const ScratchDirectory scratch = makeScratchDirectory("memory-json");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  ChildExit end = runOutOfMemory(scratch, {"-json"}, {dir / "out.json"});
  ASSERT_FALSE(end.bySignal) << "ended by signal " << end.status - 128;
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(firstLine(dir / "err.txt"), "Out of memory. Aborting.");
  std::ifstream in(dir / "out.json");
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(document.is_discarded());
  EXPECT_EQ(document["Result"], "UNKNOWN");
  EXPECT_FALSE(document.contains("Interrupted"));
  fs::remove_all(scratch.root);
}
// A million programs of one fact each (7.5 MB) fit in 4 GB of address space:
// a program's fixed cost is small, and what is reserved for it is too.
TEST(OutOfMemory, ManySmallProgramsFit) {
  const ScratchDirectory scratch = makeScratchDirectory("many-programs");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  {
    std::ofstream input(dir / "many.lp");
    for (int i = 0; i < 1000000; ++i) input << (i % 2 == 0 ? "{ a. }\n" : "{ -a. }\n");
  }
  ChildExit end = waitForChild(startChild({.arguments = {std::string(EVO_BINARY_DIR) + "/evo", "-silent", "-f=out.lp",
                                                         "many.lp"},
                                           .directory = dir,
                                           .environment = {{"TMPDIR", scratch.temporary.string()}},
                                           .standardOutput = {"/dev/null"},
                                           .standardError = {dir / "err.txt"},
                                           .beforeExec = [] {
                                             struct rlimit limit {4L << 30, 4L << 30};
                                             setrlimit(RLIMIT_AS, &limit);
                                           }}));
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(readFile(dir / "err.txt"), "");
  fs::remove_all(scratch.root);
}
#endif
}  // namespace
