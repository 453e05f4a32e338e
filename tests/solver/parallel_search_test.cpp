// A parallel search (clingo's -t 4) that a time limit or an interrupt cuts
// short is reported through evo as a search on one thread is, on every
// path: the answer sets printed stay, a verdict that no witness proves reads
// "unknown", JSON says "Incomplete", and the status is that of an incomplete
// search (3, or 11 with -exit-codes=clingo). The run leaves no file and no
// process behind.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"
#include "support/session_processes.h"

namespace {
namespace fs = std::filesystem;
const std::string binaryDir = EVO_BINARY_DIR;

// 2^22 update answer sets, each with c: far more than a second's search.
std::string manyAnswerSets() {
  std::string text = "{\n";
  for (int i = 0; i < 22; ++i) {
    std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
    text += a + " :- not " + b + ". " + b + " :- not " + a + ".\n";
  }
  return text + "}\n{ c. }\n";
}

// A session of its own, so that whatever the run leaves running is found;
// and no ignored SIGINT, which clingo would keep.
void ownSession() {
  setsid();
  signal(SIGINT, SIG_DFL);
}

// Whether process pid has started a child (the solver its clingo).
bool hasChild(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child = 0;
  return static_cast<bool>(children >> child);
}

// The process of session sid that runs the program name; 0 when none does.
pid_t processNamed(pid_t sid, const std::string& name) {
  for (pid_t pid : sessionProcesses(sid)) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string command;
    if (std::getline(comm, command) && command == name) return pid;
  }
  return 0;
}

enum class Stop { TimeLimit, Interrupt };

struct Path {
  const char* name;
  std::vector<std::string> options;
  int status;
  // What standard output must be; empty: answer sets only (or JSON).
  std::string output;
};

const Path paths[] = {
    {"plain", {}, 3, ""},
    {"brave", {"-FB=zz"}, 3, "unknown: the search was not complete.\n"},
    {"cautious", {"-FC=c"}, 3, "unknown: the search was not complete.\n"},
    {"json", {"-json"}, 3, ""},
    {"clingo_codes", {"-exit-codes=clingo"}, 11, ""},
};

struct SearchRun {
  Path path;
  std::string solver;  // evo-tarn or evo-brook
  Stop stop;
};

void PrintTo(const SearchRun& run, std::ostream* out) {
  *out << run.path.name << " " << run.solver << (run.stop == Stop::TimeLimit ? " time limit" : " interrupt");
}

class ParallelSearch : public testing::TestWithParam<SearchRun> {};

TEST_P(ParallelSearch, CutShortIsReportedAsIncomplete) {
  const SearchRun& run = GetParam();
  const ScratchDirectory scratch = makeScratchDirectory("parallel");
  ASSERT_FALSE(scratch.root.empty());
  std::ofstream(scratch.work / "many.lp") << manyAnswerSets();
  std::vector<std::string> arguments = {binaryDir + "/evo", "-silent", "-p=" + binaryDir + "/" + run.solver};
  if (run.solver == "evo-brook") arguments.push_back("-P=brook");
  arguments.push_back(run.stop == Stop::TimeLimit ? "-o=-t 4 --time-limit=1" : "-o=-t 4");
  arguments.insert(arguments.end(), run.path.options.begin(), run.path.options.end());
  arguments.push_back("many.lp");
  pid_t evo = startChild({.arguments = arguments,
                          .directory = scratch.work,
                          .environment = {{"TMPDIR", scratch.temporary.string()}},
                          .standardOutput = {scratch.root / "stdout"},
                          .standardError = {scratch.root / "stderr"},
                          .beforeExec = ownSession});
  ASSERT_GT(evo, 0);
  if (run.stop == Stop::Interrupt) {
    // To the solver alone, once clingo searches.
    pid_t solver = 0;
    for (int i = 0; i < 2000 && (solver == 0 || !hasChild(solver)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      solver = processNamed(evo, run.solver);
    }
    ASSERT_GT(solver, 0) << "the solver never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(solver, SIGINT);
  }
  ChildExit end = waitForChild(evo);
  for (pid_t pid : leftInSession(evo)) ADD_FAILURE() << "process " << pid << " was left running";

  EXPECT_EQ(end.status, run.path.status);
  const std::string out = readFile(scratch.root / "stdout");
  const std::string err = readFile(scratch.root / "stderr");
  const std::regex expectedErr(run.solver +
                               ": the search was not complete \\(time limit or interrupt\\); the answer sets printed "
                               "are not all\n.*/temp[A-Za-z0-9]{6}\\.evo was the rewritten program, removed now; "
                               "-f=FILE keeps it\\.\n");
  EXPECT_TRUE(std::regex_match(err, expectedErr)) << err;
  if (!run.path.output.empty()) {
    EXPECT_EQ(out, run.path.output);
  } else if (run.path.options == std::vector<std::string>{"-json"}) {
    EXPECT_NE(out.find("\n  \"Result\": \"SATISFIABLE\",\n"), std::string::npos) << out.substr(0, 2000);
    EXPECT_NE(out.find("\n  \"Incomplete\": true,\n"), std::string::npos);
  } else {
    ASSERT_TRUE(out.empty() || out.ends_with("}\n")) << "the last answer set is printed whole";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) ASSERT_TRUE(line.starts_with("{")) << line;
  }
  EXPECT_TRUE(filesBelow(scratch.temporary).empty());
  fs::remove_all(scratch.root);
}

std::vector<SearchRun> allRuns() {
  std::vector<SearchRun> runs;
  for (const Path& path : paths) {
    for (const char* solver : {"evo-tarn", "evo-brook"}) {
      for (Stop stop : {Stop::TimeLimit, Stop::Interrupt}) runs.push_back({path, solver, stop});
    }
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(EveryPath, ParallelSearch, testing::ValuesIn(allRuns()),
                         [](const testing::TestParamInfo<SearchRun>& param) {
                           return std::string(param.param.path.name) + "_" +
                                  (param.param.solver == "evo-tarn" ? "tarn" : "brook") + "_" +
                                  (param.param.stop == Stop::TimeLimit ? "time_limit" : "interrupt");
                         });
}  // namespace
