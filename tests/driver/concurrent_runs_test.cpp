// The case suite beside another evo run on the same machine: while a -min
// run keeps creating candidate files in the temporary directory that the
// suite uses too, the whole case suite passes and the other run ends as it
// would alone. Both get this test's own temporary directory, so runs of
// other test suites on the machine cannot disturb the test.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
// Runs arguments in dir with TMPDIR set and standard output and error to the
// given files.
pid_t start(const fs::path& dir, const fs::path& tmpdir, const std::vector<std::string>& arguments,
            const fs::path& out, const fs::path& err) {
  return startChild({.arguments = arguments,
                     .directory = dir,
                     .environment = {{"TMPDIR", tmpdir.string()}},
                     .standardOutput = {out},
                     .standardError = {err}});
}

TEST(ConcurrentRuns, CaseSuitePassesBesideAMinimalRunAndLeavesItUnharmed) {
  const ScratchDirectory scratch = makeScratchDirectory("concurrent");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  std::ofstream(dir / "in.lp") << "{ a. } { -a :- not b. }\n";
  // The main run prints the same candidate until told to stop; each
  // candidate test takes a while and then reads its file, so a candidate
  // file removed by somebody else ends the run with a failure.
  std::ofstream(dir / "solver") << "#!/bin/sh\n"
                                   "case \"$1\" in *_MM*) sleep 0.1; cat \"$1\" >/dev/null || exit 3; exit 0;; esac\n"
                                   "while [ ! -e stop ]; do echo '{-a, rej_P0_R0}'; sleep 0.1; done\n";
  fs::permissions(dir / "solver", fs::perms::owner_all);

  const std::string build = EVO_BINARY_DIR;
  pid_t other = start(dir, scratch.temporary, {build + "/evo", "-silent", "-min", "-p=./solver", "in.lp"},
                      scratch.root / "other.out", scratch.root / "other.err");
  pid_t suite = start(scratch.root, scratch.temporary, {build + "/evo_case_tests"}, scratch.root / "suite.out",
                      scratch.root / "suite.err");
  int suiteStatus = waitForChild(suite).status;
  std::ofstream(dir / "stop") << "";
  int otherStatus = waitForChild(other).status;

  EXPECT_EQ(suiteStatus, 0) << readFile(scratch.root / "suite.out");
  EXPECT_EQ(otherStatus, 0);
  EXPECT_EQ(readFile(scratch.root / "other.err"), "");
  std::istringstream lines(readFile(scratch.root / "other.out"));
  std::string line;
  int answers = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line, "{-a}");
    ++answers;
  }
  EXPECT_GT(answers, 5) << "the other run tested candidates all through the suite";
  fs::remove_all(scratch.root);
}
}  // namespace
