// The progress display of -min runs: drawn and erased on a terminal (a
// pseudo-terminal here), never a byte of it when standard error is a file;
// and a session's prompt and line while it evaluates, at a terminal.
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
class Progress : public testing::Test {
 protected:
  ScratchDirectory scratch;

  void SetUp() override {
    scratch = makeScratchDirectory("progress");
    ASSERT_FALSE(scratch.root.empty());
    // The main run prints three candidates slowly; every test finds none
    // smaller, so all three are minimal.
    std::ofstream(scratch.work / "solver") << "#!/bin/sh\n"
                                              "case \"$1\" in *_MM*) exit 0;; esac\n"
                                              "for i in 1 2 3; do echo \"{x$i, rej_P0_R0}\"; sleep 0.3; done\n";
    fs::permissions(scratch.work / "solver", fs::perms::owner_all);
    std::ofstream(scratch.work / "in.lp") << "{ a. } { -a :- not b. }\n";
  }

  void TearDown() override { fs::remove_all(scratch.root); }

  // Starts evo -min with standard output to out.txt and standard error to
  // errorFd (to err.txt when it is -1).
  pid_t run(int errorFd) {
    return startChild({.arguments = {std::string(EVO_BINARY_DIR) + "/evo", "-silent", "-min", "-p=./solver", "in.lp"},
                       .directory = scratch.work,
                       .environment = {{"TMPDIR", scratch.temporary.string()}},
                       .standardOutput = {scratch.work / "out.txt"},
                       .standardError = {scratch.work / "err.txt", errorFd}});
  }
};

const char* const answerSets = "{x1}\n{x2}\n{x3}\n";

// What the terminal shows until the last writer is gone (EIO then).
std::string shownOn(int master) {
  std::string shown;
  char block[4096];
  while (true) {
    struct pollfd wait {master, POLLIN, 0};
    if (poll(&wait, 1, 20000) <= 0) break;
    ssize_t got = read(master, block, sizeof block);
    if (got <= 0) break;
    shown.append(block, static_cast<std::size_t>(got));
  }
  return shown;
}

TEST_F(Progress, IsDrawnAndErasedOnATerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  pid_t child = run(slave);
  close(slave);
  const std::string shown = shownOn(master);
  close(master);
  EXPECT_EQ(waitForChild(child).status, 0);
  EXPECT_EQ(readFile(scratch.work / "out.txt"), answerSets);
  ASSERT_NE(shown.find("\revo: "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" candidates settled, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" minimal found, "), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\033'), std::string::npos) << "no escape codes";
  // Erased at the end: blanks over the last drawing, then back to column 0.
  std::size_t lastDrawing = shown.rfind("\revo: ");
  std::size_t erase = shown.find("\r ", lastDrawing + 1);
  ASSERT_NE(erase, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(erase + 1).find_first_not_of(' '), shown.size() - erase - 2);
  EXPECT_EQ(shown.back(), '\r');
}

TEST_F(Progress, ASessionAtATerminalPromptsAndSaysWhatItEvaluates) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  pid_t child = startChild({.arguments = {std::string(EVO_BINARY_DIR) + "/evo", "-silent", "-session",
                                          "-p=" + std::string(EVO_BINARY_DIR) + "/evo-tarn"},
                            .directory = scratch.work,
                            .environment = {{"TMPDIR", scratch.temporary.string()}},
                            .standardInput = {{}, slave},
                            .standardOutput = {scratch.work / "out.txt"},
                            .standardError = {{}, slave}});
  close(slave);
  // A line, then the end of input as a person types it.
  const std::string typed = "{ a. }\n\x04";
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const std::string shown = shownOn(master);
  close(master);
  EXPECT_EQ(waitForChild(child).status, 0);
  EXPECT_EQ(readFile(scratch.work / "out.txt"), "{a}\n% step 1\n");
  EXPECT_NE(shown.find("evo> "), std::string::npos) << shown;
  const std::size_t drawing = shown.find("\revo: evaluating step 1 ...");
  ASSERT_NE(drawing, std::string::npos) << shown;
  EXPECT_NE(shown.find("\r ", drawing + 1), std::string::npos) << "erased: " << shown;
}

TEST_F(Progress, NothingReachesAStandardErrorThatIsNoTerminal) {
  EXPECT_EQ(waitForChild(run(-1)).status, 0);
  EXPECT_EQ(readFile(scratch.work / "out.txt"), answerSets);
  EXPECT_EQ(readFile(scratch.work / "err.txt"), "");
}
}  // namespace
