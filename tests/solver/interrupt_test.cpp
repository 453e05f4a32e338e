// An interrupt that reaches a bundled solver alone (not its process group)
// is passed on to clingo, which stops its search; the solver still prints
// what clingo found and ends with the status of an incomplete search.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace {
namespace fs = std::filesystem;
const std::string binaryDir = EVO_BINARY_DIR;

// 2^40 answer sets: clingo would print them for ever. A brook program
// separates its rules by commas.
std::string endlessProgram(bool brook) {
  const std::string negation = brook ? "~" : "not ";
  std::string text = brook ? "@SET FUNCTION\n@LP({\n" : "";
  for (int i = 0; i < 40; ++i) {
    std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
    text += a + " :- " + negation + b + (brook ? ".,\n" : ".\n");
    text += b + " :- " + negation + a + (brook && i < 39 ? ".,\n" : ".\n");
  }
  return text + (brook ? "})\n" : "");
}

// The run must not inherit an ignored SIGINT (a shell's background job
// has one), which clingo would keep.
void defaultInterrupt() { signal(SIGINT, SIG_DFL); }

class Interrupt : public testing::TestWithParam<const char*> {};

TEST_P(Interrupt, IsPassedOnToClingo) {
  const std::string solver = GetParam();
  ScratchDirectory scratch = makeScratchDirectory("interrupt");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path program = scratch.work / "p.lp";
  std::ofstream(program) << endlessProgram(solver == "evo-brook");
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);

  ChildProcess run;
  run.arguments = {binaryDir + "/" + solver, program.string()};
  run.directory = scratch.work;
  run.environment = {{"TMPDIR", scratch.temporary.string()}};
  run.standardOutput.descriptor = output[1];
  run.standardError.path = scratch.root / "stderr";
  run.beforeExec = defaultInterrupt;
  pid_t pid = startChild(run);
  close(output[1]);
  ASSERT_GT(pid, 0);

  // Should the interrupt be lost, the run is ended after a while, and the
  // status shows it.
  std::atomic<bool> done = false;
  std::thread watchdog([&] {
    for (int i = 0; i < 600 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done) kill(pid, SIGKILL);
  });
  std::string printed;
  bool interrupted = false;
  char block[65536];
  for (ssize_t got; (got = read(output[0], block, sizeof block)) > 0;) {
    printed.append(block, static_cast<std::size_t>(got));
    // Once an answer set has been printed clingo runs, and so does the
    // forwarding.
    if (!interrupted && printed.find('\n') != std::string::npos) {
      kill(pid, SIGINT);
      interrupted = true;
    }
    // Only the end is looked at: keep the last lines.
    if (printed.size() > (1u << 20)) printed.erase(0, printed.size() - (1u << 16));
  }
  close(output[0]);
  ChildExit end = waitForChild(pid);
  done = true;
  watchdog.join();

  EXPECT_EQ(end.status, 3);
  EXPECT_EQ(readFile(scratch.root / "stderr"),
            solver + ": the search was not complete (time limit or interrupt); the answer sets printed are not all\n");
  ASSERT_FALSE(printed.empty());
  EXPECT_TRUE(printed.ends_with("}\n")) << "the last answer set is printed whole";
  EXPECT_TRUE(filesBelow(scratch.temporary).empty());
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(BothSolvers, Interrupt, testing::Values("evo-tarn", "evo-brook"));
}  // namespace
