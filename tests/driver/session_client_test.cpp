// evo -session on seeded random sequences: the oldest program in a file,
// the others as updates on standard input, one report after each; every
// report compared with a batch run of evo on the sequence so far and with
// the brute-force update semantics, listing all answer sets or, by the
// seed, a brave or cautious verdict (-FB=, -FC=) or a query line between
// the updates. Through an evaluation program that is not a bundled one,
// the session runs it on the whole sequence at every step.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/differential_run.h"
#include "support/scratch_directory.h"
#include "support/update_semantics.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

// The reports of a session's output, each without its closing line.
std::vector<std::string> reportsOf(const std::string& out) {
  std::vector<std::string> reports(1);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("% step ") || line == "% query") {
      reports.emplace_back();
    } else {
      reports.back() += line + "\n";
    }
  }
  reports.pop_back();  // after the last closing line
  return reports;
}

// How the session is evaluated: by the bundled solver's steps, or by
// another evaluation program (env in front of the bundled solver: a script
// written beside running tests could be busy when run) on the whole
// sequence each time.
enum class Solver { Bundled, Other };

// evo with the arguments in dir, updates.txt as its standard input.
semantics::Outcome runSession(const fs::path& dir, const fs::path& temporary, const std::vector<std::string>& arguments) {
  ChildProcess process;
  process.arguments = {binaryDir + "/evo"};
  process.arguments.insert(process.arguments.end(), arguments.begin(), arguments.end());
  process.directory = dir;
  process.environment = {{"TMPDIR", temporary.string()}};
  process.standardInput.path = dir / "updates.txt";
  process.standardOutput.path = dir / "session-out.txt";
  process.standardError.path = dir / "session-err.txt";
  const int status = waitForChild(startChild(process)).status;
  return semantics::Outcome{readFile(dir / "session-out.txt"), readFile(dir / "session-err.txt"), status};
}

std::vector<std::string> checkSeed(unsigned seed, const fs::path& dir, const fs::path& temporary, bool firstOrder,
                                   Solver solver = Solver::Bundled) {
  std::mt19937 random(seed * 104729u + (firstOrder ? 7u : 0u));
  std::vector<semantics::Program> programs = semantics::randomSequence(random, firstOrder);
  for (auto& program : semantics::randomSequence(random, firstOrder)) programs.push_back(program);
  const auto reasoning = static_cast<semantics::Reasoning>(seed % 3);
  const std::string goal = seed % 2 == 0 ? "a" : "-a";
  const bool queryLines = seed % 5 == 0 && reasoning == semantics::Reasoning::All;
  writeFile(dir / "kb.lp", semantics::text({programs[0]}));
  std::string updates;
  for (std::size_t i = 1; i < programs.size(); ++i) {
    updates += semantics::text({programs[i]});
    if (queryLines) updates += "?cautious " + goal + "\n";
  }
  writeFile(dir / "updates.txt", updates);
  std::vector<std::string> arguments = {"-silent", "-session", "-p=" + binaryDir + "/evo-tarn"};
  if (solver == Solver::Other) arguments = {"-silent", "-session", "-p=/usr/bin/env", "-o=" + binaryDir + "/evo-tarn"};
  std::vector<std::string> batchArguments = {"-silent", "-p=" + binaryDir + "/evo-tarn"};
  if (reasoning != semantics::Reasoning::All) {
    const std::string option = (reasoning == semantics::Reasoning::Brave ? "-FB=" : "-FC=") + goal;
    arguments.push_back(option);
    batchArguments.push_back(option);
  }
  arguments.push_back("kb.lp");
  batchArguments.push_back("in.lp");

  const auto [out, err, status] = runSession(dir, temporary, arguments);
  const std::vector<std::string> reports = reportsOf(out);
  const std::string named = "seed " + std::to_string(seed) + " (" + updates + "): ";
  if (status != 0 || !err.empty()) return {named + "status " + std::to_string(status) + ", " + err};
  const std::size_t expectedReports = queryLines ? 2 * programs.size() - 1 : programs.size();
  if (reports.size() != expectedReports) return {named + std::to_string(reports.size()) + " reports"};

  std::vector<semantics::Program> prefix;
  std::size_t report = 0;
  for (std::size_t step = 0; step < programs.size(); ++step) {
    prefix.push_back(programs[step]);
    const auto expected = semantics::expectedAnswerSets(prefix, semantics::Minimality::None);
    writeFile(dir / "in.lp", semantics::text(prefix));
    semantics::Outcome batch = semantics::runEvo(binaryDir + "/evo", dir, temporary, batchArguments);
    std::string wrong = semantics::checkRun(batch, expected, reasoning, goal);
    if (!wrong.empty()) return {named + "batch run after program " + std::to_string(step) + ": " + wrong};
    semantics::Outcome session{reports[report++], "", 0};
    wrong = semantics::checkRun(session, expected, reasoning, goal);
    if (!wrong.empty()) return {named + "report after program " + std::to_string(step) + ": " + wrong};
    if (queryLines && step > 0) {
      semantics::Outcome query{reports[report++], "", 0};
      wrong = semantics::checkRun(query, expected, semantics::Reasoning::Cautious, goal);
      if (!wrong.empty()) return {named + "query after program " + std::to_string(step) + ": " + wrong};
    }
  }
  return {};
}

TEST(SessionClient, PropositionalAgreesWithBatchRuns) {
  semantics::checkEverySeed("session-client", [](unsigned seed, const fs::path& dir, const fs::path& temporary) {
    return checkSeed(seed, dir, temporary, false);
  });
}

TEST(SessionClient, FirstOrderAgreesWithBatchRuns) {
  semantics::checkEverySeed("session-client-fo", [](unsigned seed, const fs::path& dir, const fs::path& temporary) {
    return checkSeed(seed, dir, temporary, true);
  });
}

TEST(SessionClient, AnotherEvaluationProgramAgreesWithBatchRuns) {
  semantics::checkEverySeed("session-client-other", [](unsigned seed, const fs::path& dir, const fs::path& temporary) {
    return checkSeed(seed, dir, temporary, seed % 2 == 1, Solver::Other);
  });
}
}  // namespace

namespace {
// An evo session started with pipes for its standard input and output, in
// the scratch directory's work folder with its own TMPDIR.
struct PipedSession {
  pid_t evo = -1;
  int input = -1;       // the session's standard input, to write updates to
  FILE* out = nullptr;  // its standard output, to read reports from
};

PipedSession startPipedSession(const ScratchDirectory& scratch, std::vector<std::string> arguments) {
  int toEvo[2], fromEvo[2];
  if (pipe2(toEvo, O_CLOEXEC) != 0) return {};
  if (pipe2(fromEvo, O_CLOEXEC) != 0) {
    close(toEvo[0]);
    close(toEvo[1]);
    return {};
  }
  arguments.insert(arguments.begin(), binaryDir + "/evo");
  const pid_t evo = startChild({.arguments = std::move(arguments),
                                .directory = scratch.work,
                                .environment = {{"TMPDIR", scratch.temporary.string()}},
                                .standardInput = ChildStream{{}, toEvo[0]},
                                .standardOutput = ChildStream{{}, fromEvo[1]}});
  close(toEvo[0]);
  close(fromEvo[1]);
  return PipedSession{evo, toEvo[1], fdopen(fromEvo[0], "r")};
}

// After the interrupt: the session's clingo gone, the pipes closed, nothing
// left in the temporary directory.
void expectInterruptLeftNothing(const ScratchDirectory& scratch, PipedSession& session, pid_t clingo) {
  const bool gone = goneSoon(clingo);
  EXPECT_TRUE(gone) << "the session's clingo is still running";
  if (!gone) kill(clingo, SIGKILL);
  fclose(session.out);
  close(session.input);
  for (const auto& name : filesBelow(scratch.temporary)) ADD_FAILURE() << "left behind: " << name;
  fs::remove_all(scratch.root);
}

// SIGINT in the middle of a session: status 130, the solver's clingo ended,
// no temporary file left.
TEST(SessionClient, InterruptEndsTheSessionCleanly) {
  const ScratchDirectory scratch = makeScratchDirectory("session-interrupt");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  writeFile(dir / "kb.lp", "{ a. }\n");
  writeFile(dir / "clingo-wrapper", "#!/bin/sh\necho $$ > clingo.pid\nexec clingo \"$@\"\n");
  fs::permissions(dir / "clingo-wrapper", fs::perms::owner_all);
  PipedSession session = startPipedSession(
      scratch, {"-silent", "-session", "-p=" + binaryDir + "/evo-tarn", "-o=-clingo=./clingo-wrapper", "kb.lp"});
  ASSERT_GT(session.evo, 0);
  FILE* out = session.out;
  const pid_t evo = session.evo;
  std::string report;
  char* line = nullptr;
  std::size_t capacity = 0;
  while (getline(&line, &capacity, out) > 0 && std::string(line) != "% step 1\n") report += line;
  free(line);
  EXPECT_EQ(report, "{a}\n");
  pid_t clingo = awaitProcessId(dir / "clingo.pid");
  ASSERT_GT(clingo, 0);

  kill(evo, SIGINT);
  ChildExit end = waitForChild(evo);
  EXPECT_EQ(end.status, 130);
  expectInterruptLeftNothing(scratch, session, clingo);
}

// SIGINT while a report is open under -json: every line of the stream is a
// whole document, the last one the interrupted report; status 130, the
// solver ended, no temporary file left.
TEST(SessionClient, InterruptLeavesEveryJsonLineWhole) {
  const ScratchDirectory scratch = makeScratchDirectory("session-interrupt-json");
  ASSERT_FALSE(scratch.root.empty());
  const fs::path& dir = scratch.work;
  writeFile(dir / "kb.lp", "{ a. }\n");
  // Answers the first step as the session's script would, then shows one
  // answer set of the second and never ends it.
  writeFile(dir / "fake-clingo",
            "#!/bin/sh\necho $$ > clingo.pid\necho 'evo-step: ready'\n"
            "while read line; do [ \"$line\" = '%evo-step solve' ] && break; done\n"
            "echo 'evo-step: model a'\necho 'evo-step: done'\n"
            "while read line; do [ \"$line\" = '%evo-step solve' ] && break; done\n"
            "echo 'evo-step: model b'\necho > second-step\nexec sleep 1000\n");
  fs::permissions(dir / "fake-clingo", fs::perms::owner_all);
  PipedSession session = startPipedSession(scratch, {"-silent", "-json", "-session", "-p=" + binaryDir + "/evo-tarn",
                                                      "-o=-clingo=./fake-clingo", "kb.lp"});
  ASSERT_GT(session.evo, 0);
  FILE* out = session.out;
  const pid_t evo = session.evo;
  std::vector<std::string> lines;
  char* line = nullptr;
  std::size_t capacity = 0;
  if (getline(&line, &capacity, out) > 0) lines.emplace_back(line);
  ASSERT_EQ(lines.size(), 1u);
  const pid_t clingo = awaitProcessId(dir / "clingo.pid");
  ASSERT_GT(clingo, 0);
  ASSERT_EQ(write(session.input, "{ b. }\n", 7), 7);
  for (int i = 0; i < 1000 && !fs::exists(dir / "second-step"); ++i) usleep(20000);
  ASSERT_TRUE(fs::exists(dir / "second-step"));
  // Time for the answer set to reach the open report.
  usleep(200000);

  kill(evo, SIGINT);
  ChildExit end = waitForChild(evo);
  EXPECT_EQ(end.status, 130);
  while (getline(&line, &capacity, out) > 0) lines.emplace_back(line);
  free(line);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& text : lines) {
    ASSERT_TRUE(text.ends_with("\n")) << text;
    const Json document = Json::parse(text, nullptr, false);
    ASSERT_TRUE(document.is_object()) << text;
  }
  const Json interrupted = Json::parse(lines.back());
  EXPECT_EQ(interrupted["Step"], 2);
  EXPECT_EQ(interrupted["Interrupted"], true);
  EXPECT_EQ(interrupted["Result"], "UNKNOWN");
  expectInterruptLeftNothing(scratch, session, clingo);
}
}  // namespace

namespace {
// Every mode a session runs in, on seeded random sequences fed one program
// at a time: each report against a batch run of the same options on the
// sequence so far and against the brute-force semantics (the answer sets,
// or by the seed a brave or cautious verdict on one of the sequence's
// atoms).
struct SessionMode {
  const char* name;
  bool firstOrder = false;
  bool brook = false;
  bool explain = false;
  semantics::Minimality minimality = semantics::Minimality::None;
  bool candidates = false;  // the path that tests candidates
};

// The answer set lines and verdicts of a report, without its explanations.
semantics::Outcome answersOf(const std::string& report) {
  semantics::Outcome outcome{"", "", 0};
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Rejected ") && line != "No rule rejected.") outcome.out += line + "\n";
  }
  return outcome;
}

// The explanations of a report, by the atoms of the answer set (or the
// witness) they follow, their places named without files and lines: a
// session's updates come from standard input.
std::map<std::set<std::string>, std::vector<std::string>> explanationsOf(const std::string& report) {
  static const std::regex place("(standard input|[^ ]+):[0-9]+ [(]program ");
  std::map<std::set<std::string>, std::vector<std::string>> explanations;
  std::vector<std::string>* current = nullptr;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("{")) {
      current = &explanations[semantics::atomsOf(line)];
    } else if (current && (line.starts_with("Rejected ") || line == "No rule rejected.")) {
      // A rejecting rule applied with several values of a variable of its
      // body alone is shown with the first the search finds: by program only.
      line = std::regex_replace(line, place, "(program ");
      const std::size_t by = line.find("  by ");
      std::string rejecting = by == std::string::npos ? "" : line.substr(by);
      line = line.substr(0, by);
      static const std::regex program("[(]program [0-9]+[)]");
      for (std::sregex_iterator at(rejecting.begin(), rejecting.end(), program), end; at != end; ++at) {
        line += " " + at->str();
      }
      current->push_back(line);
    }
  }
  // Instances of one rule come in the order the solver lists the atoms.
  for (auto& [answer, explained] : explanations) std::sort(explained.begin(), explained.end());
  return explanations;
}

std::vector<std::string> checkModeSeed(unsigned seed, const fs::path& dir, const fs::path& temporary,
                                       const SessionMode& mode) {
  std::mt19937 random(seed * 15485863u + (mode.firstOrder ? 3u : 0u));
  std::vector<semantics::Program> programs = semantics::randomSequence(random, mode.firstOrder);
  for (auto& program : semantics::randomSequence(random, mode.firstOrder)) programs.push_back(program);
  const auto reasoning = static_cast<semantics::Reasoning>(seed % 3);
  std::vector<std::string> atoms;
  for (const auto& [atom, id] : semantics::groundSequence(programs).atoms) atoms.push_back(atom);
  const std::string goal = atoms[seed % atoms.size()];
  std::vector<std::string> options = {"-silent"};
  if (mode.brook) {
    options.insert(options.end(), {"-P=brook", "-p=" + binaryDir + "/evo-brook"});
  } else {
    options.push_back("-p=" + binaryDir + "/evo-tarn");
  }
  if (reasoning != semantics::Reasoning::All) {
    options.push_back((reasoning == semantics::Reasoning::Brave ? "-FB=" : "-FC=") + goal);
  }
  if (mode.explain) options.push_back("-explain");
  if (mode.minimality != semantics::Minimality::None) {
    options.push_back(mode.minimality == semantics::Minimality::Minimal ? "-min" : "-strict");
  }
  if (mode.candidates) options.push_back("-candidates");
  writeFile(dir / "kb.lp", semantics::text({programs[0]}));
  std::string updates;
  for (std::size_t i = 1; i < programs.size(); ++i) updates += semantics::text({programs[i]});
  writeFile(dir / "updates.txt", updates);

  std::vector<std::string> arguments = {"-session"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back("kb.lp");
  const auto [out, err, status] = runSession(dir, temporary, arguments);
  const std::vector<std::string> reports = reportsOf(out);
  const std::string named = std::string(mode.name) + " seed " + std::to_string(seed) + " (goal " + goal + ", " +
                            semantics::text(programs) + "): ";
  if (status != 0 || !err.empty()) return {named + "status " + std::to_string(status) + ", " + err};
  if (reports.size() != programs.size()) return {named + std::to_string(reports.size()) + " reports"};

  std::vector<semantics::Program> prefix;
  options.push_back("in.lp");
  for (std::size_t step = 0; step < programs.size(); ++step) {
    prefix.push_back(programs[step]);
    const auto expected = semantics::expectedAnswerSets(prefix, mode.minimality);
    writeFile(dir / "in.lp", semantics::text(prefix));
    semantics::Outcome batch = semantics::runEvo(binaryDir + "/evo", dir, temporary, options);
    const std::string after = " after program " + std::to_string(step) + ": ";
    semantics::Outcome batchAnswers = answersOf(batch.out);
    batchAnswers.err = batch.err;
    batchAnswers.status = batch.status;
    std::string wrong = semantics::checkRun(batchAnswers, expected, reasoning, goal);
    if (!wrong.empty()) return {named + "batch run" + after + wrong};
    wrong = semantics::checkRun(answersOf(reports[step]), expected, reasoning, goal);
    if (!wrong.empty()) return {named + "report" + after + wrong + "\n" + reports[step]};
    // A verdict's witness may be another answer set than the batch run's.
    auto explained = explanationsOf(reports[step]), batchExplained = explanationsOf(batch.out);
    for (const auto& [answer, lines] : explained) {
      auto batchLines = batchExplained.find(answer);
      if (batchLines != batchExplained.end() && batchLines->second != lines) {
        return {named + "explanation" + after + "\n" + reports[step] + "batch run:\n" + batch.out};
      }
    }
    if (mode.explain && reasoning == semantics::Reasoning::All && explained.size() != batchExplained.size()) {
      return {named + "explanations" + after + "\n" + reports[step] + "batch run:\n" + batch.out};
    }
  }
  return {};
}

class SessionModes : public testing::TestWithParam<SessionMode> {};

TEST_P(SessionModes, AgreeWithBatchRunsAndTheSemantics) {
  const SessionMode mode = GetParam();
  // A tenth of the seeds of the other differential tests: there are many
  // modes, and each seed runs a session and a batch run for every program.
  const unsigned seeds = std::max(8u, semantics::seedsPerMode() / 10);
  semantics::checkSeeds(std::string("session-mode-") + mode.name, seeds,
                        [mode](unsigned seed, const fs::path& dir, const fs::path& temporary) {
                          return checkModeSeed(seed, dir, temporary, mode);
                        });
}

using semantics::Minimality;
const SessionMode sessionModes[] = {
    {"brook", false, true},
    {"explain", false, false, true},
    {"explain_first_order", true, false, true},
    {"explain_brook", false, true, true},
    {"min", false, false, false, Minimality::Minimal},
    {"min_first_order", true, false, false, Minimality::Minimal},
    {"min_brook", false, true, false, Minimality::Minimal},
    {"min_candidates", false, false, false, Minimality::Minimal, true},
    {"strict", false, false, false, Minimality::Strict},
    {"strict_first_order", true, false, false, Minimality::Strict},
    {"strict_brook", false, true, false, Minimality::Strict},
    {"strict_candidates", false, false, false, Minimality::Strict, true},
    {"strict_candidates_first_order", true, false, false, Minimality::Strict, true},
    {"min_explain", false, false, true, Minimality::Minimal},
    {"strict_explain_first_order", true, false, true, Minimality::Strict},
    {"min_candidates_brook", false, true, false, Minimality::Minimal, true},
};

INSTANTIATE_TEST_SUITE_P(Modes, SessionModes, testing::ValuesIn(sessionModes),
                         [](const testing::TestParamInfo<SessionMode>& test) { return test.param.name; });
}  // namespace
