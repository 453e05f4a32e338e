// A session's steps through one evo-tarn -steps process, program after
// program, against batch runs of evo on the sequence so far: hand-made
// sequences that must stay incremental (or must start afresh), and seeded
// random ones checked after every step against the brute-force update
// semantics as well.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/diagnostics.h"
#include "input/lexer.h"
#include "input/parse_input.h"
#include "model/model.h"
#include "model/step_text.h"
#include "rewrite/session_rewriting.h"
#include "support/child_process.h"
#include "support/differential_run.h"
#include "support/scratch_directory.h"
#include "support/update_semantics.h"

namespace fs = std::filesystem;

namespace {
// Drives a long-lived solver over a pair of pipes and compares its answer to each new program with
// a run from scratch. A Session carries the model, the rewriting record and the running process
// from one appendProgram call to the next. Each call parses the program into the model, decides
// whether the process can go on, rewrites the step, sends it and reads the answer sets back. The
// fixed cases also check when a restart happens, while the random ones add a brute-force result as
// a third opinion. Problems are gathered as text in the session and reported by the tests.
const std::string binaryDir = EVO_BINARY_DIR;

using AnswerSets = std::set<std::set<std::string>>;

// One evo-tarn -steps process.
struct StepSolver {
  // A negative pid means that no process is running; appendProgram and stopSolver both test for it
  // before they touch the other two fields.
  pid_t pid = -1;
  int input = -1;
  FILE* output = nullptr;
};

StepSolver startSolver(const fs::path& temporary) {
  int toSolver[2], fromSolver[2];
  StepSolver solver;
  // Close-on-exec keeps the child from holding its own copy of the write end of its input. With
  // such a copy open, closing input in stopSolver would never reach the solver as an end of file.
  // If a pipe cannot be made, the returned pid is still -1.
  if (pipe2(toSolver, O_CLOEXEC) != 0) return solver;
  if (pipe2(fromSolver, O_CLOEXEC) != 0) return solver;
  ChildProcess process;
  process.arguments = {binaryDir + "/evo-tarn", "-steps"};
  process.environment = {{"TMPDIR", temporary.string()}};
  process.standardInput = ChildStream{{}, toSolver[0]};
  process.standardOutput = ChildStream{{}, fromSolver[1]};
  solver.pid = startChild(process);
  // The parent gives up the child's two ends. While it held the write end of the output pipe,
  // getline in askStep would wait forever after a solver that had died, instead of seeing the end
  // of the output.
  close(toSolver[0]);
  close(fromSolver[1]);
  solver.input = toSolver[1];
  solver.output = fdopen(fromSolver[0], "r");
  return solver;
}

// The answer sets of a step; lines other than answer sets are kept in other.
AnswerSets askStep(StepSolver& solver, const std::string& text, std::string& other) {
  AnswerSets answers;
  // A write to a pipe may take only part of the text, so the loop goes on from the first byte not
  // yet taken.
  for (std::size_t written = 0; written < text.size();) {
    ssize_t put = write(solver.input, text.data() + written, text.size() - written);
    if (put <= 0) {
      other += "cannot write the step\n";
      return answers;
    }
    written += static_cast<std::size_t>(put);
  }
  char* line = nullptr;
  std::size_t capacity = 0;
  // getline allocates and grows one buffer for all lines, freed once after the loop. The loop also
  // ends at end of file, so a solver that exits early yields the answer sets read so far.
  for (ssize_t got; (got = getline(&line, &capacity, solver.output)) > 0;) {
    std::string read(line, static_cast<std::size_t>(got));
    if (read.ends_with('\n')) read.pop_back();
    // The process stays alive for the next step, so reading must stop at this line; another
    // getline would block.
    if (read == stepDone) break;
    if (read.starts_with('{') && read.ends_with('}')) {
      // Atoms go into a set, so neither their order in a line nor the order of the lines matters
      // in a comparison.
      answers.insert(semantics::atomsOf(read));
    } else {
      other += read + "\n";
    }
  }
  free(line);
  return answers;
}

int stopSolver(StepSolver& solver) {
  if (solver.pid < 0) return -1;
  // Closing both pipes comes before the wait: the solver sees the end of its input, and one still
  // writing is not left blocked on a full pipe while this process waits for it.
  close(solver.input);
  fclose(solver.output);
  int status = waitForChild(solver.pid).status;
  // Back to pid -1, so a second call, such as the one from the destructor of Session, returns
  // early and closes nothing twice.
  solver = StepSolver{};
  return status;
}

// A session as a caller keeps it: the model, the rewriting's record and
// the solver, started again when a step cannot be added.
struct Session {
  explicit Session(fs::path temporaryDir) : temporary(std::move(temporaryDir)) { registerBuiltins(model); }
  ~Session() { stopSolver(solver); }
  Model model;
  SessionRewriting rewriting;
  StepSolver solver;
  fs::path temporary;
  std::string problems;
};

// Appends one program; whether the session had to start afresh.
bool appendProgram(Session& session, const std::string& program, AnswerSets& answers) {
  Diagnostics diagnostics;
  diagnostics.fileName = "update";
  diagnostics.line = 1;
  Lexer lexer;
  startLexerOnText(lexer, program);
  // The same model is passed for each program. On failure the step is given up before the solver
  // is involved, and answers stays as the caller passed it.
  if (parseInput(lexer, session.model, diagnostics, InputSettings{}) || diagnostics.errorCount != 0) {
    session.problems += "the update was not read: " + program + "\n";
    return false;
  }
  // Asked after parsing, since the new program may be what forces the restart, and before
  // rewriteSessionStep works on the record. The first program has no solver yet and therefore
  // always counts as fresh.
  const bool fresh = session.solver.pid < 0 || sessionNeedsFreshStart(session.rewriting, session.model);
  if (fresh) {
    // The pid test matters here: stopSolver returns -1 without a process, which would be noted as
    // a failure on the first program.
    if (session.solver.pid >= 0 && stopSolver(session.solver) != 0) session.problems += "the solver failed\n";
    // The record must be emptied together with the process, because a new solver knows none of the
    // earlier steps. The model is kept, so the next rewriting still has the whole sequence to work
    // from.
    session.rewriting = SessionRewriting{};
    session.solver = startSolver(session.temporary);
  }
  std::string text = rewriteSessionStep(session.rewriting, session.model);
  std::string other;
  answers = askStep(session.solver, text, other);
  if (!other.empty()) session.problems += "the solver wrote: " + other + "for the step:\n" + text;
  return fresh;
}

// What a batch run of evo prints for the sequence, as answer sets.
AnswerSets batchAnswerSets(const std::string& sequence, const fs::path& dir, const fs::path& temporary,
                           std::string& problems) {
  {
    // The inner block closes the stream, so the text is on disk before evo opens the file.
    std::ofstream out(dir / "in.lp");
    out << sequence;
  }
  semantics::Outcome outcome =
      semantics::runEvo(binaryDir + "/evo", dir, temporary, {"-silent", "-p=" + binaryDir + "/evo-tarn", "in.lp"});
  if (outcome.status != 0 || !outcome.err.empty()) problems += "batch run: " + outcome.err;
  AnswerSets answers;
  std::istringstream lines(outcome.out);
  for (std::string line; std::getline(lines, line);) answers.insert(semantics::atomsOf(line));
  return answers;
}

// Sets iterate in sorted order, so equal answers give equal text. No answer set gives an empty
// string, while a single empty one gives "{} ", so the two cases stay distinct.
std::string describe(const AnswerSets& answers) {
  std::string text;
  for (const auto& answer : answers) {
    text += "{";
    for (const auto& atom : answer) text += atom + " ";
    text += "} ";
  }
  return text;
}

struct IncrementalCase {
  const char* name;
  std::vector<const char*> programs;
  // Per program after the first: whether the session must start afresh.
  std::vector<bool> fresh;
};

class SessionSteps : public testing::TestWithParam<IncrementalCase> {};

TEST_P(SessionSteps, AgreeWithBatchRuns) {
  ScratchDirectory scratch = makeScratchDirectory("session-steps");
  ASSERT_FALSE(scratch.root.empty());
  const IncrementalCase& param = GetParam();
  std::string sequence;
  {
    // The session lives in an inner block so that its destructor ends the solver before the
    // temporary directory is checked for leftovers.
    Session session(scratch.temporary);
    for (std::size_t step = 0; step < param.programs.size(); ++step) {
      AnswerSets answers;
      bool fresh = appendProgram(session, param.programs[step], answers);
      sequence += param.programs[step];
      sequence += "\n";
      std::string problems;
      AnswerSets batch = batchAnswerSets(sequence, scratch.work, scratch.temporary, problems);
      EXPECT_EQ(problems, "");
      EXPECT_EQ(describe(answers), describe(batch)) << "after program " << step << " of\n" << sequence;
      // The first program is always a fresh start and has no entry, so the list is shifted by one:
      // step 1 is checked against fresh[0].
      if (step > 0) {
        EXPECT_EQ(fresh, param.fresh[step - 1]) << "program " << step;
      }
    }
    EXPECT_EQ(session.problems, "");
  }
  EXPECT_EQ(filesBelow(scratch.temporary), std::set<std::string>{});
  fs::remove_all(scratch.root);
}

// In "variable_head" the third program's q(c2) meets the body q(X) of the second, hence the true
// at index 1. In "constraints" the second program leaves no answer set; -q then rejects q and
// gives p with -q, and the last rule rejects p, giving -p with -q.
const IncrementalCase incrementalCases[] = {
    // One fact rejected only through its second link, the rejection undone,
    // then rejected again: the instance's links follow one another.
    {"fact_rejected_again",
     {"{ f(c1). f(c2). g. }", "{ -f(c1) :- h. }", "{ -f(c1). }", "{ f(c1). }", "{ -f(c1) :- g. }",
      "{ f(c2) :- g. -f(c2). }"},
     {false, false, false, false, false}},
    // A head with a variable rejects every fact it unifies with; a head
    // that meets an older body starts afresh.
    {"variable_head", {"{ p(c1). p(c2). q(c1). }", "{ -p(X) :- q(X). }", "{ q(c2). }", "{ -q(c1). }"},
     {false, true, false}},
    {"rules_with_bodies", {"{ a :- not b. c :- a. }", "{ -a. }", "{ a. }", "{ -c :- not a. }"}, {false, true, false}},
    {"constraints", {"{ p. q. }", "{ :- p, q. }", "{ -q. }", "{ -p :- -q. }"}, {false, false, false}},
    {"same_level_conflict", {"{ a. }", "{ b. -b. }", "{ -b. }", "{ c :- not b. }"}, {false, false, false}},
    {"user_name_like_a_made_one", {"{ p. }", "{ p_P0. -p. }", "{ -p_P0. }"}, {true, false}},
    {"choices_and_rejections",
     {"{ a. b. }", "{ x1 :- not y1. y1 :- not x1. -a :- x1. }", "{ -b :- y1. }", "{ a :- y1. }"},
     {false, false, false}},
    {"first_order_with_builtins",
     {"{ n(0). n(1). n(2). big(X) :- n(X), X > 0. }", "{ -n(Y) :- n(X), Y = X + 1, X < 1. }", "{ -big(2). }"},
     {false, false}},
};

// The name field becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, SessionSteps, testing::ValuesIn(incrementalCases),
                         [](const testing::TestParamInfo<IncrementalCase>& test) { return test.param.name; });

// Seeded random sequences, two drawn one after the other, added program by
// program.
void checkRandomSessions(bool firstOrder) {
  semantics::checkEverySeed(firstOrder ? "session-first-order" : "session-propositional",
                            [firstOrder](unsigned seed, const fs::path& dir, const fs::path& temporary) {
                              // The generator depends on the seed and the kind alone, so a
                              // reported seed can be replayed: seed 3 gives 23757 for
                              // propositional programs and 23758 for first-order ones.
                              std::mt19937 random(seed * 7919u + (firstOrder ? 1u : 0u));
                              std::vector<semantics::Program> programs = semantics::randomSequence(random, firstOrder);
                              for (auto& program : semantics::randomSequence(random, firstOrder)) {
                                programs.push_back(program);
                              }
                              std::vector<std::string> problems;
                              Session session(temporary);
                              std::vector<semantics::Program> prefix;
                              for (const semantics::Program& program : programs) {
                                prefix.push_back(program);
                                AnswerSets answers;
                                // The session gets only the new program, while the batch run and
                                // the brute force get the whole prefix. Whether it restarted is
                                // ignored, as random sequences carry no expectation about that.
                                appendProgram(session, semantics::text({program}), answers);
                                const std::string sequence = semantics::text(prefix);
                                AnswerSets expected = semantics::expectedAnswerSets(prefix, semantics::Minimality::None);
                                std::string batchProblems;
                                AnswerSets batch = batchAnswerSets(sequence, dir, temporary, batchProblems);
                                if (answers != expected || batch != expected || !batchProblems.empty()) {
                                  problems.push_back("seed " + std::to_string(seed) + ": session " +
                                                     describe(answers) + "batch " + describe(batch) + "expected " +
                                                     describe(expected) + batchProblems + "\n" + sequence);
                                  // Stops at the first disagreement, so the message shows the
                                  // shortest failing prefix of this sequence.
                                  break;
                                }
                              }
                              // Read after the loop, so that parse or solver trouble is reported
                              // even where the answer sets agreed.
                              if (!session.problems.empty()) problems.push_back(session.problems);
                              return problems;
                            });
}

TEST(SessionStepsDifferential, Propositional) { checkRandomSessions(false); }
TEST(SessionStepsDifferential, FirstOrder) { checkRandomSessions(true); }
}  // namespace
