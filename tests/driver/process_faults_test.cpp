// The ways the machine can end a run: an interrupt or termination signal
// during a -min run removes the temporary program and candidate files, ends
// the running solver and ends evo with 128 plus the signal number; running
// out of memory ends it with a message and status 2.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
// A missing stat file means the process has been reaped. A zombie counts as gone too, since the
// caller is not its parent and cannot reap it. The command name stands in parentheses and may
// itself hold spaces or a ')', so the state letter is looked up two places after the last ')': in
// "12 (sh) Z" that is index 6, and the Z is at 8.
bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

class Interrupt : public testing::TestWithParam<int> {};

TEST_P(Interrupt, CleansUpAndEndsTheSolver) {
  const ScratchDirectory scratch = makeScratchDirectory("signal");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  std::ofstream(dir / "in.lp") << "{ a. } { -a :- not b. }\n";
  // The script plays both solver roles: a first argument containing _MM gets a process that hangs,
  // any other gets an answer set at once. Because exec keeps the process id, the number in
  // sleeper.pid is that of the sleep itself.
  std::ofstream(dir / "solver") << "#!/bin/sh\n"
                                   "case \"$1\" in *_MM*) echo $$ > sleeper.pid; exec sleep 60;; esac\n"
                                   "echo '{-a, rej_P0_R0}'\n";
  fs::permissions(dir / "solver", fs::perms::owner_all);
  pid_t evo = fork();
  if (evo == 0) {
    // The child leaves through _exit so that the forked copy of the test program runs no exit
    // handlers. 125 and 126 cannot be mistaken for the expected 130 or 143.
    if (chdir(dir.c_str()) != 0 || setenv("TMPDIR", scratch.temporary.c_str(), 1) != 0) _exit(125);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "r", stdin);
    std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
    execl(binary.c_str(), binary.c_str(), "-silent", "-min", "-p=./solver", "in.lp", static_cast<char*>(nullptr));
    _exit(126);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pid_t sleeper = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream pidFile(dir / "sleeper.pid");
    // The file can exist before its number is written; the read then fails, sleeper stays 0 and
    // the loop tries again.
    if (pidFile >> sleeper && sleeper > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GT(sleeper, 0) << "the candidate test never started";
  EXPECT_EQ(filesBelow(scratch.temporary).size(), 2u) << "program and candidate file exist during the test";

  kill(evo, GetParam());
  int status = 0;
  waitpid(evo, &status, 0);
  // evo has to exit by itself rather than die of the signal: 130 for SIGINT (2), 143 for SIGTERM
  // (15).
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam());

  // The sleeper is a grandchild, so waitpid cannot wait for it; it is polled for up to 100 times
  // 20 ms, about two seconds.
  for (int i = 0; i < 100 && !gone(sleeper); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(gone(sleeper)) << "the candidate's solver is still running";
  if (!gone(sleeper)) kill(sleeper, SIGKILL);
  for (const auto& name : filesBelow(scratch.temporary)) ADD_FAILURE() << "left behind: " << name;
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt, testing::Values(SIGINT, SIGTERM));

#if !defined(__SANITIZE_ADDRESS__)
// Running out of memory ends the run with a message and status 2. (Not in
// the sanitizer build, whose runtime needs far more address space than the
// limit leaves.)
TEST(OutOfMemory, EndsWithAMessageAndStatusTwo) {
  const ScratchDirectory scratch = makeScratchDirectory("memory");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  {
    // The block closes the stream, so the whole input is on disk before the fork. At about 45
    // bytes a rule it comes to some 18 MB, well under the limit set below; the memory has to run
    // out on what evo builds from it.
    std::ofstream input(dir / "big.lp");
    for (int i = 0; i < 400000; ++i) input << "p" << i << "(X, c" << i << ") :- q" << i << "(X), not r(X).\n";
  }
  pid_t evo = fork();
  if (evo == 0) {
    if (chdir(dir.c_str()) != 0 || setenv("TMPDIR", scratch.temporary.c_str(), 1) != 0) _exit(125);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("err.txt", "w", stderr);
    // 256 MiB as both soft and hard limit. It is set in the child, so the test process keeps its
    // own, and it survives the exec.
    struct rlimit limit {256L << 20, 256L << 20};
    setrlimit(RLIMIT_AS, &limit);
    std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
    execl(binary.c_str(), binary.c_str(), "-silent", "big.lp", static_cast<char*>(nullptr));
    _exit(126);
  }
  int status = 0;
  waitpid(evo, &status, 0);
  // An uncaught allocation failure would end in SIGABRT; this line tells that apart from the
  // orderly exit.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream err(dir / "err.txt");
  std::string message;
  std::getline(err, message);
  EXPECT_EQ(message, "Out of memory. Aborting.");
  fs::remove_all(scratch.root);
}
#endif
}  // namespace
