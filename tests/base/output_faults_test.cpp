// Standard output that takes nothing more. A reader that closes the pipe
// (`| head -1`) ends the run at once, as SIGPIPE does (status 141), with the
// solver's processes ended and every temporary file removed; a write that
// fails otherwise (a full disk) makes the run a failure, status 1, with a
// message. evo and the bundled solvers alike.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"
#include "support/session_processes.h"

namespace fs = std::filesystem;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// 2^22 answer sets, far more than a reader of one line waits for: in the
// update-program form, and as the bundled solvers read it.
void writeInputs(const fs::path& dir) {
  std::ofstream update(dir / "many.lp"), tarn(dir / "many.tarn"), brook(dir / "many.brook");
  update << "{\n";
  brook << "@SET FUNCTION\n@LP({\n";
  for (int i = 0; i < 22; ++i) {
    std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
    update << a << " :- not " << b << ". " << b << " :- not " << a << ".\n";
    tarn << a << " :- not " << b << ". " << b << " :- not " << a << ".\n";
    brook << a << " :- ~" << b << ".,\n" << b << " :- ~" << a << (i < 21 ? ".,\n" : ".\n");
  }
  update << "}\n{ c. }\n";
  brook << "})\n";
}

void ownSession() { setsid(); }

struct Run {
  const char* name;
  std::vector<std::string> arguments;  // the program first, relative to the build directory
};

std::vector<std::string> command(const Run& run) {
  std::vector<std::string> arguments = run.arguments;
  arguments[0] = binaryDir + "/" + arguments[0];
  for (auto& argument : arguments) {
    if (argument.starts_with("-p=")) argument = "-p=" + binaryDir + "/" + argument.substr(3);
  }
  return arguments;
}

const Run closedPipeRuns[] = {
    {"evo", {"evo", "-silent", "-p=evo-tarn", "many.lp"}},
    {"evo_min", {"evo", "-silent", "-min", "-p=evo-tarn", "many.lp"}},
    {"evo_json", {"evo", "-silent", "-json", "-p=evo-tarn", "many.lp"}},
    {"evo_brook", {"evo", "-silent", "-P=brook", "-p=evo-brook", "many.lp"}},
    {"evo_tarn", {"evo-tarn", "many.tarn"}},
    {"evo_brook_alone", {"evo-brook", "many.brook"}},
};

class ClosedPipe : public testing::TestWithParam<Run> {};

TEST_P(ClosedPipe, EndsTheRunAtOnceAndLeavesNothing) {
  const ScratchDirectory scratch = makeScratchDirectory("closed-pipe");
  ASSERT_FALSE(scratch.root.empty());
  writeInputs(scratch.work);
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  pid_t pid = startChild({.arguments = command(GetParam()),
                          .directory = scratch.work,
                          .environment = {{"TMPDIR", scratch.temporary.string()}},
                          .standardOutput = {{}, output[1]},
                          .standardError = {scratch.root / "stderr"},
                          .beforeExec = ownSession});
  close(output[1]);
  ASSERT_GT(pid, 0);
  // The whole enumeration takes far longer than this: a run that goes on
  // after the reader left is ended, and the status shows it.
  std::atomic<bool> done = false;
  std::thread watchdog([&] {
    for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!done) kill(pid, SIGKILL);
  });
  char c = 0;
  while (read(output[0], &c, 1) == 1 && c != '\n') {
  }
  close(output[0]);
  ChildExit end = waitForChild(pid);
  done = true;
  watchdog.join();
  for (pid_t left : leftInSession(pid)) ADD_FAILURE() << "process " << left << " was left running";
  EXPECT_EQ(end.status, 128 + SIGPIPE);
  EXPECT_EQ(readFile(scratch.root / "stderr"), "");
  for (const auto& name : filesBelow(scratch.temporary)) ADD_FAILURE() << "left behind: " << name;
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Readers, ClosedPipe, testing::ValuesIn(closedPipeRuns),
                         [](const testing::TestParamInfo<Run>& param) { return std::string(param.param.name); });

const Run fullDiskRuns[] = {
    {"evo", {"evo", "-silent", "-p=evo-tarn", "ms.lp"}},
    {"evo_json", {"evo", "-silent", "-json", "-p=evo-tarn", "ms.lp"}},
    {"evo_brave", {"evo", "-silent", "-FB=p", "-p=evo-tarn", "ms.lp"}},
    {"evo_help", {"evo", "--help"}},
    {"evo_banner", {"evo", "ms.lp"}},
    {"evo_tarn", {"evo-tarn", "many.tarn"}},
    {"evo_tarn_help", {"evo-tarn", "--help"}},
};

class FullDisk : public testing::TestWithParam<Run> {};

TEST_P(FullDisk, IsAFailureWithAMessage) {
  const ScratchDirectory scratch = makeScratchDirectory("full-disk");
  ASSERT_FALSE(scratch.root.empty());
  writeInputs(scratch.work);
  std::ofstream(scratch.work / "ms.lp") << "{ p. }{ -p. }{ p :- p. }\n";
  pid_t pid = startChild({.arguments = command(GetParam()),
                          .directory = scratch.work,
                          .environment = {{"TMPDIR", scratch.temporary.string()}},
                          .standardOutput = {"/dev/full"},
                          .standardError = {scratch.root / "stderr"},
                          .beforeExec = ownSession});
  ChildExit end = waitForChild(pid);
  const std::string program = fs::path(GetParam().arguments[0]).filename();
  EXPECT_EQ(end.status, 1);
  std::string err = readFile(scratch.root / "stderr");
  EXPECT_TRUE(err.ends_with(program + ": could not write standard output: No space left on device\n")) << err;
  for (pid_t left : leftInSession(pid)) ADD_FAILURE() << "process " << left << " was left running";
  for (const auto& name : filesBelow(scratch.temporary)) ADD_FAILURE() << "left behind: " << name;
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDisk, testing::ValuesIn(fullDiskRuns),
                         [](const testing::TestParamInfo<Run>& param) { return std::string(param.param.name); });
}  // namespace
