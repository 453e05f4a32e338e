// Which way -min and -strict are decided, seen from outside: a copy of evo
// in a scratch directory with a stand-in "evo-tarn" beside it, so that the
// stand-in counts as the bundled solver. The stand-in records what evo hands
// it (arguments, side file and its mode, program file name) and prints the
// answer sets of answers.txt, or waits to be interrupted.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {
// Tests start the copied evo as a child process and judge it by exit status, output and the
// records the script leaves beside itself. SetUp lays out a default program and answers, which a
// test may overwrite before it calls run, or start and finish when it must act while evo is alive.
// The script writes rej.txt when given -min= or -strict=, so that file tells a single run from
// candidate testing. With a file named wait present it becomes sleep by exec, which keeps the
// process id written to sleeper.pid.
const char* const standIn =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/args.txt\"\n"
    "for a in \"$@\"; do case \"$a\" in -min=*|-strict=*) rej=\"${a#*=}\";; esac; done\n"
    "if [ -n \"$rej\" ]; then cp \"$rej\" \"$dir/rej.txt\"; stat -c %a \"$rej\" > \"$dir/rej.mode\";\n"
    "  printf '%s\\n' \"$rej\" > \"$dir/rej.path\"; fi\n"
    "for a in \"$@\"; do last=\"$a\"; done; printf '%s\\n' \"$last\" > \"$dir/file.path\"\n"
    "if [ -e \"$dir/wait\" ]; then echo $$ > \"$dir/sleeper.pid\"; fi\n"
    "cat \"$dir/answers.txt\"\n"
    "if [ -e \"$dir/wait\" ]; then exec sleep 60; fi\n";

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

class SingleRun : public testing::Test {
 protected:
  ScratchDirectory scratch;
  fs::path dir;
  // Given to evo as TMPDIR. The captured output and the records lie outside it, so after a run it
  // must be empty.
  fs::path tmp;

  void SetUp() override {
    scratch = makeScratchDirectory("single-run");
    ASSERT_FALSE(scratch.root.empty());
    dir = scratch.work;
    tmp = scratch.temporary;
    fs::copy_file(std::string(EVO_BINARY_DIR) + "/evo", dir / "evo");
    std::ofstream(dir / "evo-tarn") << standIn;
    // A file made by ofstream has no execute bit, so the script could not be started without this.
    // The stream above is a temporary and has already written and closed it.
    fs::permissions(dir / "evo-tarn", fs::perms::owner_all);
    // Two programs: the fact a of level 0 is rejected when -a holds.
    std::ofstream(dir / "in.lp") << "{ a. } { -a :- not b. }\n";
    // The rejection atom belongs to the solver's answer but not to evo's output: the tests expect
    // {-a} from this line.
    answers("{-a, rej_P0_R0}\n");
  }

  void TearDown() override { fs::remove_all(scratch.root); }

  void answers(const std::string& text) { std::ofstream(dir / "answers.txt") << text; }

  // Starts the copy of evo with -silent and arguments; path, when given,
  // replaces PATH.
  pid_t start(const std::vector<std::string>& arguments, const std::string& path = "") {
    std::vector<std::string> words = {(dir / "evo").string(), "-silent"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<EnvironmentChange> environment = {{"TMPDIR", tmp.string()}};
    if (!path.empty()) environment.push_back({"PATH", path});
    return startChild({.arguments = words,
                       .directory = dir,
                       .environment = environment,
                       .standardOutput = {dir / "out.txt"},
                       .standardError = {dir / "err.txt"}});
  }

  Outcome finish(pid_t child) {
    Outcome run;
    run.status = waitForChild(child).status;
    run.out = readFile(dir / "out.txt");
    run.err = readFile(dir / "err.txt");
    return run;
  }

  Outcome run(const std::vector<std::string>& arguments, const std::string& path = "") {
    return finish(start(arguments, path));
  }

  // The temporary files evo handed the solver are gone again.
  void expectTemporaryFilesRemoved() {
    // An empty TMPDIR alone would miss a file made elsewhere, so the recorded paths are looked up
    // too.
    EXPECT_EQ(filesBelow(tmp), std::set<std::string>{});
    for (const char* record : {"rej.path", "file.path"}) {
      if (!fs::exists(dir / record)) continue;
      std::string name = firstLine(dir / record);
      EXPECT_FALSE(fs::exists(name)) << "left behind: " << name;
    }
  }
};

TEST_F(SingleRun, HandsTheBundledSolverTheRejectionsInASideFile) {
  Outcome result = run({"-min", "-p=./evo-tarn", "in.lp"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "{-a}\n");
  EXPECT_EQ(result.err, "");
  std::string rejectionFile = firstLine(dir / "rej.path");
  std::string programFile = firstLine(dir / "file.path");
  // args.txt has one argument per line, so equality fixes their order and rules out extra ones.
  // The file names are evo's choice and come from the records.
  EXPECT_EQ(readFile(dir / "args.txt"), "-min=" + rejectionFile + "\n" + programFile + "\n");
  EXPECT_EQ(readFile(dir / "rej.txt"), "0 0 rej_P0_R0\n");
  // The script noted the mode while the file existed; 600 lets the owner alone read and write it.
  EXPECT_EQ(firstLine(dir / "rej.mode"), "600");
  expectTemporaryFilesRemoved();
}

TEST_F(SingleRun, StrictPassesTheStrictOptionAfterTheSolverOptions) {
  Outcome result = run({"-strict", "-min", "-o=-N=3", "-p=./evo-tarn", "in.lp"});
  EXPECT_EQ(result.status, 0) << result.err;
  std::string rejectionFile = firstLine(dir / "rej.path");
  // -o=-N=3 arrives as -N=3 in front, and with both -strict and -min given no -min= reaches the
  // solver.
  EXPECT_EQ(readFile(dir / "args.txt"), "-N=3\n-strict=" + rejectionFile + "\n" + firstLine(dir / "file.path") + "\n");
  expectTemporaryFilesRemoved();
}

TEST_F(SingleRun, FirstOrderRejectionsAndLevelsAsRecorded) {
  std::ofstream(dir / "in.lp") << "{ p(X) :- q(X).  q(1). }\n{ r. }\n{ -p(X) :- q(X), not r.  -r. }\n";
  answers("{q(1)}\n");
  Outcome result = run({"-min", "-O=succinct", "-p=./evo-tarn", "in.lp"});
  EXPECT_EQ(result.status, 0) << result.err;
  // The first number is the program's position, counted from 0; the second is 1 for the rule with
  // a variable and 0 for the two facts. q(1) has a line although no later program contradicts it,
  // and the last program has none.
  EXPECT_EQ(readFile(dir / "rej.txt"), "0 1 rej_P0_R0\n0 0 rej_P0_R1\n1 0 rej_P1_R0\n");
}

// Each row: the arguments and whether the single run was chosen (-v says).
struct PathCase {
  std::vector<std::string> arguments;
  bool singleRun;
};

class PathChoice : public SingleRun, public testing::WithParamInterface<PathCase> {};

TEST_P(PathChoice, IsSaidUnderVerbose) {
  fs::create_directory(dir / "other");
  fs::copy_file(dir / "evo-tarn", dir / "other" / "evo-tarn");
  fs::create_symlink(dir / "evo-tarn", dir / "link-to-tarn");
  std::vector<std::string> arguments = {"-v", "-min"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  arguments.push_back("in.lp");
  // PATH starts with the directory of the copy, so a bare evo-tarn resolves there and not to the
  // one beside evo. The two system directories stay because the script calls tools such as cat and
  // dirname.
  Outcome result = run(arguments, (dir / "other").string() + ":/usr/bin:/bin");
  const std::string single = "Computing minimal updates in one run of the evaluation program ...\n";
  const std::string candidates = "Computing minimal updates by testing candidates ...\n";
  EXPECT_NE(result.out.find(GetParam().singleRun ? single : candidates), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find(GetParam().singleRun ? candidates : single), std::string::npos) << result.out;
  EXPECT_EQ(fs::exists(dir / "rej.txt"), GetParam().singleRun);
}

INSTANTIATE_TEST_SUITE_P(
    Recognition, PathChoice,
    testing::Values(PathCase{{"-p=./evo-tarn"}, true},
                    PathCase{{"-p=link-to-tarn"}, false},  // not on PATH: the shell would not find it
                    PathCase{{"-p=./link-to-tarn"}, true},
                    PathCase{{"-p=./evo-tarn", "-candidates"}, false},
                    PathCase{{"-p=other/evo-tarn"}, false},  // a copy, not the same file
                    PathCase{{"-p=evo-tarn"}, false},        // PATH finds the copy
                    PathCase{{"-p=./evo-tarn "}, false},     // not a plain word
                    PathCase{{"-p=\"./evo-tarn\""}, false}));

TEST_F(SingleRun, BesideTakesPrecedenceOverPathButPathServesWhenNoneIsBeside) {
  fs::create_directory(dir / "bin");
  // After the move none is beside evo and the bare name must come from PATH. answers.txt stays
  // behind while the script looks for it in bin, so just the message is checked here.
  fs::rename(dir / "evo-tarn", dir / "bin" / "evo-tarn");
  Outcome result = run({"-v", "-min", "-p=evo-tarn", "in.lp"}, (dir / "bin").string() + ":/usr/bin:/bin");
  EXPECT_NE(result.out.find("in one run of the evaluation program"), std::string::npos) << result.out;
}

TEST_F(SingleRun, IntegralNeedsABundledSolver) {
  // Same content under another name, and it is refused: the content does not make a solver count
  // as bundled.
  fs::copy_file(dir / "evo-tarn", dir / "solver");
  Outcome refused = run({"-min", "-integral", "-p=./solver", "in.lp"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "-integral needs evo-tarn or evo-brook as the evaluation program (-p=). Aborting.\n");
  // Has to precede the accepted run below, which writes args.txt.
  EXPECT_FALSE(fs::exists(dir / "args.txt")) << "nothing may run";

  Outcome both = run({"-min", "-integral", "-candidates", "-p=./evo-tarn", "in.lp"});
  EXPECT_EQ(both.status, 1);
  EXPECT_EQ(both.err, "-integral and -candidates exclude each other. Aborting.\n");

  Outcome accepted = run({"-min", "-integral", "-p=./evo-tarn", "in.lp"});
  EXPECT_EQ(accepted.status, 0) << accepted.err;
  EXPECT_EQ(accepted.out, "{-a}\n");
  EXPECT_TRUE(fs::exists(dir / "rej.txt"));
}

// -n=1 stops at the first reported answer set and ends the solver, which
// would otherwise run on.
TEST_F(SingleRun, LimitEndsTheSolverAfterTheReportedAnswerSets) {
  answers("{-a, rej_P0_R0}\n{-a, b, rej_P0_R0}\n");
  std::ofstream(dir / "wait") << "";
  auto begin = std::chrono::steady_clock::now();
  Outcome result = run({"-min", "-n=1", "-p=./evo-tarn", "in.lp"});
  // The solver sleeps 60 seconds, so an evo that waited for it would exceed this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(20));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "{-a}\n");
  EXPECT_EQ(result.err, "");
  pid_t sleeper = 0;
  std::ifstream(dir / "sleeper.pid") >> sleeper;
  // Stops here if the id could not be read: kill with 0 would signal the test's own process group.
  ASSERT_GT(sleeper, 0);
  bool sleeperGone = goneSoon(sleeper);
  EXPECT_TRUE(sleeperGone) << "the solver is still running";
  if (!sleeperGone) kill(sleeper, SIGKILL);
  expectTemporaryFilesRemoved();
}

TEST_F(SingleRun, InterruptRemovesTheSideFileAndEndsTheSolver) {
  std::ofstream(dir / "wait") << "";
  answers("");
  pid_t evo = start({"-min", "-p=./evo-tarn", "in.lp"});
  // The script writes the process id after rej.path and file.path, so both are there once the id
  // can be read.
  pid_t sleeper = awaitProcessId(dir / "sleeper.pid");
  ASSERT_GT(sleeper, 0) << "the solver never started";
  std::string rejectionFile = firstLine(dir / "rej.path");
  EXPECT_TRUE(fs::exists(rejectionFile)) << "the side file exists while the solver runs";
  // The signal goes to evo alone, so the early end of the sleeper must be evo's doing.
  kill(evo, SIGINT);
  Outcome result = finish(evo);
  // 130 is 128 plus 2, the number of SIGINT.
  EXPECT_EQ(result.status, 130);
  bool sleeperGone = goneSoon(sleeper);
  EXPECT_TRUE(sleeperGone) << "the solver is still running";
  if (!sleeperGone) kill(sleeper, SIGKILL);
  expectTemporaryFilesRemoved();
  EXPECT_EQ(filesBelow(tmp), std::set<std::string>{});
}
}  // namespace
