/*
 * Runs real shell commands and checks the lines handed to the callback, the final status and
 * whether the callback stopped the run by returning false.
 */
#include "backend/shell_command.h"

#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace {
struct CommandCase {
  std::string command;
  std::size_t stopAfter;  // lines handed before onLine asks to stop; 0: never
  std::vector<std::string> lines;
  int status;
  bool stopped;
};

class RunCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(RunCommand, HandsOnLinesAndTellsHowItEnded) {
  const CommandCase& c = GetParam();
  std::vector<std::string> lines;
  CommandEnd end = runCommand(c.command, [&](std::string_view line) {
    lines.emplace_back(line);
    return c.stopAfter == 0 || lines.size() < c.stopAfter;
  });
  EXPECT_TRUE(end.started);
  EXPECT_EQ(lines, c.lines);
  EXPECT_EQ(end.status, c.status);
  EXPECT_EQ(end.stopped, c.stopped);
}

// Line ends are kept, and a last line without one is still handed on. Death by a signal is told as
// 128 plus its number, so KILL gives 137. A missing program gives the shell's own 127, with
// started still true because the shell itself ran.
INSTANTIATE_TEST_SUITE_P(
    Commands, RunCommand,
    testing::Values(CommandCase{"printf 'a\\nb c\\nlast'", 0, {"a\n", "b c\n", "last"}, 0, false},
                    CommandCase{"echo x; exit 3", 0, {"x\n"}, 3, false},
                    CommandCase{"kill -KILL $$", 0, {}, 128 + 9, false},
                    CommandCase{"/nonexistent/solver 2>/dev/null", 0, {}, 127, false},
                    // The status after a stop is that of the ended shell.
                    CommandCase{"echo one; echo two; sleep 30", 1, {"one\n"}, 128 + 15, true}));

TEST(RunCommand, StoppingEndsTheCommandsWholeGroup) {
  pid_t background = 0;
  CommandEnd end = runCommand("sleep 30 & echo $!; sleep 30", [&](std::string_view line) {
    // The line is the process id of the background sleep, printed by $!; stoi stops at the line
    // end.
    background = std::stoi(std::string(line));
    return false;
  });
  EXPECT_TRUE(end.stopped);
  ASSERT_GT(background, 0);
  bool gone = goneSoon(background);
  EXPECT_TRUE(gone) << "the shell's child still runs";
  if (!gone) kill(background, SIGKILL);
}

TEST(ShellQuoted, AnyTextIsOneWord) {
  EXPECT_EQ(shellQuoted("a b"), "'a b'");
  // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
  // added and the word reopened.
  EXPECT_EQ(shellQuoted("it's"), "'it'\\''s'");
  EXPECT_EQ(shellQuoted(""), "''");
}

}  // namespace
