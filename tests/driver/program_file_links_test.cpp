// -f= naming an input file through a link is refused like the name itself:
// the same file is recognised by device and inode, before anything is
// written, and the input keeps its content.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
enum class Link { Symbolic, Hard };

class ProgramFileLink : public testing::TestWithParam<Link> {};

TEST_P(ProgramFileLink, IsRefusedAndTheInputStays) {
  const ScratchDirectory scratch = makeScratchDirectory("links");
  ASSERT_FALSE(scratch.root.empty());
  const std::string program = "{ a. b. }\n{ -a :- b. }\n";
  std::ofstream(scratch.work / "tv.lp") << program;
  if (GetParam() == Link::Symbolic) {
    fs::create_symlink("tv.lp", scratch.work / "link.lp");
  } else {
    fs::create_hard_link(scratch.work / "tv.lp", scratch.work / "link.lp");
  }

  pid_t evo = fork();
  if (evo == 0) {
    if (chdir(scratch.work.c_str()) != 0 || setenv("TMPDIR", scratch.temporary.c_str(), 1) != 0) _exit(125);
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    std::freopen((scratch.root / "err").c_str(), "w", stderr);
    std::string binary = std::string(EVO_BINARY_DIR) + "/evo";
    execl(binary.c_str(), binary.c_str(), "-silent", "-f=link.lp", "tv.lp", static_cast<char*>(nullptr));
    _exit(126);
  }
  int status = 0;
  waitpid(evo, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(scratch.root / "err");
  std::string message;
  std::getline(err, message);
  EXPECT_EQ(message, "-f=link.lp names the input file tv.lp, which the rewritten program would overwrite. Aborting.");
  std::ifstream input(scratch.work / "tv.lp");
  std::ostringstream content;
  content << input.rdbuf();
  EXPECT_EQ(content.str(), program);
  EXPECT_EQ(filesBelow(scratch.work), (std::set<std::string>{"link.lp", "tv.lp"}));
  EXPECT_TRUE(filesBelow(scratch.temporary).empty());
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Links, ProgramFileLink, testing::Values(Link::Symbolic, Link::Hard),
                         [](const testing::TestParamInfo<Link>& row) {
                           return std::string(row.param == Link::Symbolic ? "Symbolic" : "Hard");
                         });
}  // namespace
