// -f= naming an input file through a link is refused like the name itself:
// the same file is recognised by device and inode, before anything is
// written, and the input keeps its content.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
// Runs evo once for each kind of link on a two-program input, with -f= naming the link, and checks
// what a refusal leaves behind. The parameter decides just how link.lp is made; the command, the
// expected message and the checks are common to both kinds. The input's text is kept in a string
// so that it can be compared after the run.
enum class Link { Symbolic, Hard };

class ProgramFileLink : public testing::TestWithParam<Link> {};

TEST_P(ProgramFileLink, IsRefusedAndTheInputStays) {
  const ScratchDirectory scratch = makeScratchDirectory("links");
  ASSERT_FALSE(scratch.root.empty());
  const std::string program = "{ a. b. }\n{ -a :- b. }\n";
  std::ofstream(scratch.work / "tv.lp") << program;
  if (GetParam() == Link::Symbolic) {
    // The target is relative, so it resolves from the link's own directory, whatever directory the
    // test itself runs in.
    fs::create_symlink("tv.lp", scratch.work / "link.lp");
  } else {
    // Here both names are equal entries for one inode, so resolving paths alone would not show
    // that they match.
    fs::create_hard_link(scratch.work / "tv.lp", scratch.work / "link.lp");
  }

  const std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
  ChildExit end = waitForChild(startChild({.arguments = {binary, "-silent", "-f=link.lp", "tv.lp"},
                                           .directory = scratch.work,
                                           .environment = {{"TMPDIR", scratch.temporary.string()}},
                                           .standardOutput = {"/dev/null"},
                                           .standardError = {scratch.root / "err"}}));
  ASSERT_FALSE(end.bySignal);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(firstLine(scratch.root / "err"),
            "-f=link.lp names the input file tv.lp, which the rewritten program would overwrite. Aborting.");
  EXPECT_EQ(readFile(scratch.work / "tv.lp"), program);
  // Standard error goes to scratch.root, not to work, so exactly these two names mean the run
  // created nothing beside its input.
  EXPECT_EQ(filesBelow(scratch.work), (std::set<std::string>{"link.lp", "tv.lp"}));
  EXPECT_TRUE(filesBelow(scratch.temporary).empty());
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Links, ProgramFileLink, testing::Values(Link::Symbolic, Link::Hard),
                         [](const testing::TestParamInfo<Link>& row) {
                           return std::string(row.param == Link::Symbolic ? "Symbolic" : "Hard");
                         });
}  // namespace
