// The threads of a run follow the processors it may run on (its CPU
// affinity, as taskset sets it), and EVO_THREADS sets their number. The
// crew's threads wait, still there, while the solver runs: a solver that
// looks at evo's thread count sees them all.
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
struct ThreadCase {
  const char* name;
  int processors;  // the affinity: CPUs 0 to processors - 1
  std::optional<std::string> requested;
  std::string expected;
};

void allowTwoProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(0, &set);
  CPU_SET(1, &set);
  sched_setaffinity(0, sizeof set, &set);
}

class ThreadCount : public testing::TestWithParam<ThreadCase> {};

TEST_P(ThreadCount, FollowsAffinityAndEnvironment) {
  const ThreadCase& row = GetParam();
  const ScratchDirectory scratch = makeScratchDirectory("threads");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  {
    // Large enough to be read and written in parallel.
    std::ofstream input(dir / "big.lp");
    for (int i = 0; i < 100000; ++i) input << "p" << i % 1000 << "(c" << i << ") :- q(c" << i << ").\n";
  }
  // evo is the solver's parent, or its shell's.
  std::ofstream(dir / "solver") << "#!/bin/sh\n"
                                   "p=$PPID\n"
                                   "[ \"$(cat /proc/$p/comm)\" = evo ] || p=$(cut -d' ' -f4 /proc/$p/stat)\n"
                                   "grep '^Threads:' /proc/$p/status > threads.txt\n";
  fs::permissions(dir / "solver", fs::perms::owner_all);
  ChildProcess run{.arguments = {std::string(EVO_BINARY_DIR) + "/evo", "-silent", "-p=./solver", "big.lp"},
                   .directory = dir,
                   .environment = {{"TMPDIR", scratch.temporary.string()}, {"EVO_THREADS", row.requested}},
                   .standardOutput = {"/dev/null"},
                   .standardError = {scratch.root / "err"}};
  if (row.processors == 2) run.beforeExec = allowTwoProcessors;
  ChildExit end = waitForChild(startChild(run));
  EXPECT_EQ(end.status, 0) << readFile(scratch.root / "err");
  EXPECT_EQ(firstLine(dir / "threads.txt"), "Threads:\t" + row.expected);
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Rows, ThreadCount,
                         testing::Values(ThreadCase{"TwoProcessors", 2, std::nullopt, "2"},
                                         ThreadCase{"TwoProcessorsThreeRequested", 2, "3", "3"},
                                         ThreadCase{"OneRequested", 0, "1", "1"},
                                         ThreadCase{"InvalidRequestIgnored", 2, "many", "2"}),
                         [](const testing::TestParamInfo<ThreadCase>& param) { return std::string(param.param.name); });
}  // namespace
