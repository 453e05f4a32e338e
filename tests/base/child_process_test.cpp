/*
 * Starts real programs without a shell and checks start failures, the pipes to and from the child,
 * and how its end is reported.
 */
#include "base/child_process.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
TEST(StartChild, AProgramThatCannotRunIsAFailureToStart) {
  ChildLaunch launch;
  launch.program = "/nonexistent/clingo";
  launch.arguments = {"clingo"};
  Child child;
  EXPECT_EQ(startChild(launch, child), ENOENT);
}

TEST(StartChild, TheChildReadsTheGivenInputAndIsWaitedFor) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(write(input[1], "ab", 2), 2);
  // cat ends only when every write end of its input is closed; left open here, it would keep
  // waiting for more.
  close(input[1]);
  ChildLaunch launch;
  launch.program = "cat";
  launch.arguments = {"cat"};
  launch.standardInput = input[0];
  Child child;
  ASSERT_EQ(startChild(launch, child), 0);
  close(input[0]);
  // Zeroed and longer than the two bytes expected, so the text stays terminated for the
  // comparison.
  char text[8] = {};
  EXPECT_EQ(read(child.output, text, sizeof text), 2);
  EXPECT_STREQ(text, "ab");
  ChildEnd end = waitForChild(child);
  EXPECT_EQ(end.signal, 0);
  EXPECT_EQ(shellStatus(end), 0);
}
struct FirstLineCase {
  std::vector<std::string> arguments;
  std::string line;
};

class FirstOutputLine : public testing::TestWithParam<FirstLineCase> {};

TEST_P(FirstOutputLine, IsEmptyUnlessTheProgramSucceeds) {
  ChildLaunch launch;
  launch.program = GetParam().arguments.front();
  launch.arguments = GetParam().arguments;
  EXPECT_EQ(firstOutputLine(launch), GetParam().line);
}

// The line comes back without its line end. A failing exit status discards output already written,
// so "one" followed by exit 1 gives an empty line, just like a program that cannot start.
INSTANTIATE_TEST_SUITE_P(Programs, FirstOutputLine,
                         testing::Values(FirstLineCase{{"printf", "one\\ntwo\\n"}, "one"},
                                         FirstLineCase{{"printf", "no line end"}, "no line end"},
                                         FirstLineCase{{"sh", "-c", "echo one; echo err >&2; exit 1"}, ""},
                                         FirstLineCase{{"/nonexistent/clingo", "--version"}, ""}));
}  // namespace
