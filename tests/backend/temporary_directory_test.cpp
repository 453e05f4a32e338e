// Where a run puts its temporary program file: in $TMPDIR when it is set and
// not empty, else in /tmp; the file is gone when the run has ended. A
// temporary directory that cannot take the file is a failure that names it
// and the system's reason, for evo and the bundled solvers alike; nothing
// goes to the working directory instead.
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
// One row of the table: the state of TMPDIR and the directory the program file must then be in.
// expectedStart ends in a slash because the test appends the file's own name to it directly.
struct PlaceCase {
  const char* name;
  std::optional<std::string> tmpdir;  // relative to the scratch root; "" sets it empty; none unsets it
  std::string expectedStart;          // "@ROOT@" for the scratch root
};

class TemporaryPlace : public testing::TestWithParam<PlaceCase> {};

// The solver is a shell script that records the path evo hands it, so the test can check the place
// while the file's removal is checked after evo has ended.
TEST_P(TemporaryPlace, ProgramFileGoesThereAndIsRemoved) {
  const ScratchDirectory scratch = makeScratchDirectory("place");
  ASSERT_FALSE(scratch.root.empty());
  std::ofstream(scratch.work / "in.lp") << "a.\n";
  // The path goes to "seen" without a newline, and {a} is printed only if the file exists at that
  // moment. Both "seen" and ./solver are relative, so they depend on the run starting in
  // scratch.work.
  std::ofstream(scratch.work / "solver") << "#!/bin/sh\nprintf '%s' \"$1\" > seen; test -f \"$1\" && echo '{a}'\n";
  fs::permissions(scratch.work / "solver", fs::perms::owner_all);
  const PlaceCase& place = GetParam();

  // An empty value sets TMPDIR empty; none unsets it.
  EnvironmentChange tmpdir{"TMPDIR", place.tmpdir};
  // Only a non-empty value is made absolute. Joining the root to an empty one would turn the
  // "Empty" row into a set directory, and none must stay none so that the variable is unset.
  if (tmpdir.value && !tmpdir.value->empty()) tmpdir.value = (scratch.root / *place.tmpdir).string();
  const std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
  ChildExit end = waitForChild(startChild({.arguments = {binary, "-silent", "-p=./solver", "in.lp"},
                                           .directory = scratch.work,
                                           .environment = {tmpdir},
                                           .standardOutput = {scratch.root / "out"}}));
  ASSERT_FALSE(end.bySignal);
  EXPECT_EQ(end.status, 0);

  std::string seen = firstLine(scratch.work / "seen");
  std::string expectedStart = place.expectedStart;
  // The 6 is the length of "@ROOT@"; the root is known only at run time, so the table holds this
  // mark instead.
  if (expectedStart.starts_with("@ROOT@")) expectedStart.replace(0, 6, scratch.root.string());
  EXPECT_TRUE(seen.starts_with(expectedStart + "temp") && seen.ends_with(".evo")) << seen;
  // The 14 characters are "temp" (4), a varying part (6) and ".evo" (4). With "@ROOT@/tmp/" this
  // also shows that the name follows the directory with no further level between.
  EXPECT_EQ(seen.size(), expectedStart.size() + 14) << seen;
  // An absolute path on the right of / replaces the left side, so this looks at the recorded path
  // itself; a relative one would be looked up in the working directory, where the solver saw it.
  EXPECT_FALSE(fs::exists(scratch.work / seen)) << seen << " is left behind";
  EXPECT_EQ(firstLine(scratch.root / "out"), "{a}") << "the solver found the file";
  fs::remove_all(scratch.root);
}

// "Set" and "SetWithSlash" expect the same start: a slash is added when TMPDIR lacks one and not
// doubled when it has one.
INSTANTIATE_TEST_SUITE_P(Places, TemporaryPlace,
                         testing::Values(PlaceCase{"Unset", std::nullopt, "/tmp/"},
                                         PlaceCase{"Empty", std::string(), "/tmp/"},
                                         PlaceCase{"Set", std::string("tmp"), "@ROOT@/tmp/"},
                                         PlaceCase{"SetWithSlash", std::string("tmp/"), "@ROOT@/tmp/"}),
                         [](const testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.name); });
// One unusable TMPDIR, with the system's error text that each message must contain word for word.
struct BadPlace {
  const char* name;
  std::string tmpdir;  // below the scratch root
  std::string reason;
};

class BadTemporaryPlace : public testing::TestWithParam<BadPlace> {};

TEST_P(BadTemporaryPlace, IsNamedWithTheReason) {
  const ScratchDirectory scratch = makeScratchDirectory("bad-place");
  ASSERT_FALSE(scratch.root.empty());
  std::ofstream(scratch.work / "in.lp") << "a.\n";
  std::ofstream(scratch.work / "in.tarn") << "a.\n";
  // A plain file to serve as TMPDIR in the "NotADirectory" row; "nosuch" is deliberately never
  // created.
  std::ofstream(scratch.root / "file") << "";
  const std::string tmpdir = (scratch.root / GetParam().tmpdir).string();
  // A command line, its program relative to the build directory, and the whole of the standard
  // error expected from it.
  struct Run {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Run runs[] = {
      {{"evo", "-silent", "-p=" + std::string(EVO_BINARY_DIR) + "/evo-tarn", "in.lp"},
       "Could not make a temporary file in " + tmpdir + ": " + GetParam().reason + ". Aborting.\n"},
      {{"evo", "-silent", "-min", "-f=kept.lp", "-p=" + std::string(EVO_BINARY_DIR) + "/evo-tarn", "in.lp"},
       "Could not make a temporary file in " + tmpdir + ": " + GetParam().reason + ". Aborting.\n"},
      {{"evo-tarn", "in.tarn"}, "evo-tarn: cannot make a temporary file in " + tmpdir + ": " + GetParam().reason + "\n"},
  };
  for (const Run& run : runs) {
    std::vector<std::string> arguments = run.arguments;
    arguments[0] = std::string(EVO_BINARY_DIR) + "/" + arguments[0];
    // Output and errors are caught in the root, not in scratch.work, so that they don't count in
    // the listing of the working directory below.
    ChildExit end = waitForChild(startChild({.arguments = arguments,
                                             .directory = scratch.work,
                                             .environment = {{"TMPDIR", tmpdir}},
                                             .standardOutput = {scratch.root / "out"},
                                             .standardError = {scratch.root / "err"}}));
    EXPECT_EQ(end.status, 1) << arguments[1];
    EXPECT_EQ(readFile(scratch.root / "err"), run.message);
    EXPECT_EQ(readFile(scratch.root / "out"), "");
    // The -min run names this file itself with -f, so it is no stray temporary file. For the other
    // runs there is nothing to remove, which fs::remove accepts without an error.
    fs::remove(scratch.work / "kept.lp");
    EXPECT_EQ(filesBelow(scratch.work), (std::set<std::string>{"in.lp", "in.tarn"})) << "nothing in the working directory";
  }
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Places, BadTemporaryPlace,
                         testing::Values(BadPlace{"Missing", "nosuch", "No such file or directory"},
                                         BadPlace{"NotADirectory", "file", "Not a directory"}),
                         [](const testing::TestParamInfo<BadPlace>& row) { return std::string(row.param.name); });
}  // namespace
