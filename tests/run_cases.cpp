// Runs every end-to-end case folder under tests/cases against the real
// binaries. The cases are grouped by the binary of the build directory that
// they run: tests/cases/evo, tests/cases/evo-tarn and tests/cases/evo-brook
// (anything else there is an error). A case folder holds:
//   args             the arguments, one per line ("@BUILD@" stands for the
//                    build directory)
//   stdin            optional, fed to standard input (else /dev/null)
//   expected-stdout  optional, default empty; "@BANNER@" stands for the
//                    banner line, which changes with every build
//   expected-stderr  optional, default empty
//   expected-status  optional, default 0
//   expected-files/  optional, files the run must leave with this content
// Every other file is an input, copied with its mode into a fresh working
// directory; the run gets a fresh, empty directory of its own as TMPDIR.
// After the run the working directory must hold exactly the inputs and the
// expected files, the temporary directory nothing, and the run's session
// (it gets one of its own) no process.
// In args and in the names of input and expected files, "@NL@" stands for a
// line end. In outputs, the working directory reads "@WORK@", the build
// directory "@BUILD@", a temporary file "TMPDIR/tempXXXXXX" "@TEMP@" and the
// temporary directory otherwise "@TMPDIR@", and the seconds of a -json
// document's "Total" (also on a document's one line) "@SECONDS@".
//
// EVO_UPDATE_CASES=1 rewrites the expectations from the actual run (review
// the diff before committing it).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scratch_directory.h"
#include "support/session_processes.h"

namespace fs = std::filesystem;

namespace {
const std::string casesDir = EVO_CASES_DIR;
const std::string binaryDir = EVO_BINARY_DIR;
const std::set<std::string> expectationNames = {"args", "stdin", "expected-stdout", "expected-stderr",
                                                "expected-status", "expected-files"};
// The binaries under test, each with the folder of its cases.
const std::set<std::string> binaries = {"evo", "evo-tarn", "evo-brook"};

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// "binary/case" for every case; a case folder outside the binaries'
// folders (as a merge may leave one) is named "?/folder" and fails.
std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& group : fs::directory_iterator(casesDir)) {
    std::string binary = group.path().filename().string();
    if (!binaries.count(binary)) {
      names.push_back("?/" + binary);
      continue;
    }
    for (const auto& entry : fs::directory_iterator(group.path())) {
      if (entry.is_directory()) names.push_back(binary + "/" + entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

std::string normalise(std::string text, const ScratchDirectory& scratch) {
  static const std::regex banner("(^|\n)evo \\[build [^\n]*\\]\n");
  static const std::regex temporary("@TMPDIR@/temp[A-Za-z0-9]{6}");
  static const std::regex seconds("(\n    \"Total\": )[0-9]+\\.[0-9]{3}\n");
  text = std::regex_replace(text, banner, "$1@BANNER@\n");
  static const std::regex lineSeconds("(\"Total\":)[0-9]+\\.[0-9]{3}\\}");
  text = std::regex_replace(text, seconds, "$1@SECONDS@\n");
  text = std::regex_replace(text, lineSeconds, "$1@SECONDS@}");
  text = replaceAll(text, scratch.temporary.string(), "@TMPDIR@");
  text = std::regex_replace(text, temporary, "@TEMP@");
  text = replaceAll(text, scratch.work.string(), "@WORK@");
  return replaceAll(text, binaryDir, "@BUILD@");
}

std::string withLineEnds(const std::string& name) { return replaceAll(name, "@NL@", "\n"); }

struct RunResult {
  std::string out;
  std::string err;
  int status = 0;
  std::vector<pid_t> leftRunning;  // processes of the run's session still running after it ended
};

// In the child before the run: a session of its own, so that whatever the
// run leaves running is found, and an alarm, so that a hanging case fails
// instead of stalling the suite.
void ownSessionWithAlarm() {
  if (setsid() < 0) _exit(125);
  alarm(120);
}

RunResult runEvo(const fs::path& caseDir, const ScratchDirectory& scratch) {
  const fs::path& workDir = scratch.work;
  const std::string command = caseDir.parent_path().filename().string();
  std::vector<std::string> arguments = {binaryDir + "/" + command};
  if (fs::exists(caseDir / "args")) {
    std::istringstream lines(readFile(caseDir / "args"));
    std::string line;
    while (std::getline(lines, line)) {
      arguments.push_back(replaceAll(replaceAll(line, "@BUILD@", binaryDir), "@NL@", "\n"));
    }
  }
  std::string outPath = (scratch.root / "stdout").string();
  std::string errPath = (scratch.root / "stderr").string();
  std::string inPath = fs::exists(caseDir / "stdin") ? (caseDir / "stdin").string() : "/dev/null";

  ChildProcess process;
  process.arguments = arguments;
  process.directory = workDir;
  process.environment = {{"TMPDIR", scratch.temporary.string()}};
  process.standardInput = ChildStream{inPath};
  process.standardOutput = ChildStream{outPath};
  process.standardError = ChildStream{errPath};
  process.beforeExec = ownSessionWithAlarm;
  pid_t child = startChild(process);
  const ChildExit end = waitForChild(child);
  RunResult result;
  result.leftRunning = leftInSession(child);
  result.status = end.status;
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return result;
}

class Case : public testing::TestWithParam<std::string> {};

TEST_P(Case, MatchesExpectations) {
  ASSERT_FALSE(GetParam().starts_with("?/"))
      << "tests/cases/" << GetParam().substr(2) << " is not under evo, evo-tarn or evo-brook";
  const fs::path caseDir = fs::path(casesDir) / GetParam();
  const ScratchDirectory scratch = makeScratchDirectory("case");
  ASSERT_FALSE(scratch.root.empty()) << "no scratch directory";
  const fs::path& workDir = scratch.work;

  std::set<std::string> inputs;
  for (const auto& entry : fs::directory_iterator(caseDir)) {
    std::string name = entry.path().filename().string();
    if (expectationNames.count(name)) continue;
    fs::copy(entry.path(), workDir / withLineEnds(name), fs::copy_options::recursive);
    for (const auto& file : entry.is_directory() ? filesBelow(entry.path()) : std::set<std::string>{""}) {
      inputs.insert(withLineEnds(file.empty() ? name : name + "/" + file));
    }
  }

  RunResult result = runEvo(caseDir, scratch);

  std::string out = normalise(result.out, scratch);
  std::string err = normalise(result.err, scratch);
  const fs::path expectedFiles = caseDir / "expected-files";

  if (std::getenv("EVO_UPDATE_CASES") != nullptr) {
    auto update = [&](const char* name, const std::string& text, const std::string& empty) {
      if (text == empty) {
        fs::remove(caseDir / name);
      } else {
        writeFile(caseDir / name, text);
      }
    };
    update("expected-stdout", out, "");
    update("expected-stderr", err, "");
    update("expected-status", std::to_string(result.status) + "\n", "0\n");
    for (const auto& name : filesBelow(expectedFiles)) {
      if (fs::exists(workDir / withLineEnds(name))) writeFile(expectedFiles / name, readFile(workDir / withLineEnds(name)));
    }
  }

  auto expected = [&](const char* name) {
    return fs::exists(caseDir / name) ? readFile(caseDir / name) : std::string();
  };
  EXPECT_EQ(out, expected("expected-stdout")) << "standard output of " << GetParam();
  EXPECT_EQ(err, expected("expected-stderr")) << "standard error of " << GetParam();
  std::string status = fs::exists(caseDir / "expected-status") ? readFile(caseDir / "expected-status") : "0\n";
  EXPECT_EQ(std::to_string(result.status) + "\n", status) << "exit status of " << GetParam();

  std::set<std::string> allowed = inputs;
  for (const auto& name : filesBelow(expectedFiles)) {
    const std::string actual = withLineEnds(name);
    allowed.insert(actual);
    ASSERT_TRUE(fs::exists(workDir / actual)) << name << " was not written";
    EXPECT_EQ(readFile(workDir / actual), readFile(expectedFiles / name)) << "content of " << name;
  }
  std::set<std::string> left = filesBelow(workDir);
  for (const auto& name : left) EXPECT_TRUE(allowed.count(name)) << "unexpected file left behind: " << name;

  for (const auto& name : filesBelow(scratch.temporary)) ADD_FAILURE() << "temporary file left behind: " << name;
  for (pid_t pid : result.leftRunning) ADD_FAILURE() << "process " << pid << " left running";
  fs::remove_all(scratch.root);
}

INSTANTIATE_TEST_SUITE_P(Cases, Case, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
}  // namespace
