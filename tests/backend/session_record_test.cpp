// The session record's own operations, through a real evo-tarn -steps: a
// stop from another thread while an evaluation runs, a search cut short by
// the solver's time limit, the solver's messages inside its failure, and
// the names of the session's inputs in messages.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backend/session.h"
#include "backend/shell_command.h"
#include "base/termination.h"
#include "input/diagnostics.h"
#include "support/scratch_temporary_test.h"

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// 2^20 answer sets: an evaluation read to its end takes far longer than a
// test may.
constexpr std::string_view many = "{ d(1..20). p(X) :- d(X), not q(X). q(X) :- d(X), not p(X). }";
// Thirteen pigeons, twelve holes: no answer set, and a search far longer
// than a second.
constexpr std::string_view pigeons =
    "{ p(1..13). h(1..12). in(P,H) :- p(P), h(H), not out(P,H). out(P,H) :- p(P), h(H), not in(P,H). "
    "some(P) :- in(P,H). :- p(P), not some(P). :- in(P,H), in(Q,H), P < Q. }";

// The solver's files go to the test's own temporary directory.
class SessionRecord : public ScratchTemporaryTest {
 protected:
  SessionRecord() : ScratchTemporaryTest("session-record") {}

  void start(Session& session, const std::string& clingoOptions = "") {
    session.settings.solverCommand = shellQuoted(binaryDir + "/evo-tarn") + " " + clingoOptions;
    session.settings.keepSolverMessages = true;
    registerBuiltins(session.model);
  }

  static bool append(Session& session, std::string_view text, const std::string& name = "in.lp") {
    std::vector<KeptDiagnostic> kept;  // not written: the tests look at the outcome
    Diagnostics diagnostics;
    diagnostics.fileName = name;
    diagnostics.line = 1;
    diagnostics.kept = &kept;
    return appendUpdate(session, text, diagnostics);
  }

  static std::vector<std::string> evaluate(Session& session, Outcome& outcome) {
    std::vector<std::string> answerSets;
    outcome = evaluateSession(session, [&](std::string_view answerSet) { answerSets.emplace_back(answerSet); });
    return answerSets;
  }
};

TEST_F(SessionRecord, AStopFromAnotherThreadEndsTheRunningEvaluationAndTheNextStartsAfresh) {
  Session session;
  start(session);
  ASSERT_TRUE(append(session, many));
  std::atomic<unsigned> found = 0;
  Outcome outcome;
  std::thread evaluation([&] {
    outcome = evaluateSession(session, [&](std::string_view) { ++found; });
  });
  while (found == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stopSession(session);
  evaluation.join();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(session.ending, SessionEnding::Stopped);
  EXPECT_LT(found.load(), 1u << 20);
  EXPECT_EQ(session.solver.child.pid, -1);

  // A stop while nothing runs stops nothing later.
  stopSession(session);
  ASSERT_TRUE(append(session, "{ -d(X) :- e(X). e(2..20). }"));
  EXPECT_EQ(evaluate(session, outcome).size(), 2u);
  EXPECT_FALSE(outcome);
  EXPECT_EQ(session.freshStarts, 2u);
}

TEST_F(SessionRecord, AStopBeforeTheSolverAnswersEndsTheEvaluation) {
  Session session;
  start(session);
  ASSERT_TRUE(append(session, pigeons));
  Outcome outcome;
  std::thread evaluation([&] { evaluate(session, outcome); });
  // Asked for while the solver searches, or even before it runs.
  stopSession(session);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stopSession(session);
  evaluation.join();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(session.ending, SessionEnding::Stopped);
}

TEST_F(SessionRecord, ASearchCutShortByTheTimeLimitIsIncompleteWithTheSolverMessage) {
  Session session;
  start(session, "--time-limit=1");
  ASSERT_TRUE(append(session, pigeons));
  Outcome outcome;
  EXPECT_TRUE(evaluate(session, outcome).empty());
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, incompleteSearchStatus);
  EXPECT_EQ(session.ending, SessionEnding::CutShort);
  EXPECT_EQ(outcome->message,
            "evo-tarn: the search was not complete (time limit or interrupt); the answer sets printed are not all\n"
            "The evaluation program ended during the session (status 3). Aborting.");
}

TEST_F(SessionRecord, AFailingSolverMessageComesFirstInTheFailure) {
  Session session;
  start(session);
  ASSERT_TRUE(append(session, "{ q(1). p(X) :- q(X), #int(X). }"));
  Outcome outcome;
  evaluate(session, outcome);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(session.ending, SessionEnding::SolverEnded);
  EXPECT_EQ(outcome->message,
            "evo-tarn -steps, step 1 (line 2): #int needs the largest integer; set it with -N=K.\n"
            "The evaluation program ended during the session (status 1). Aborting.");
}

TEST_F(SessionRecord, MessagesNameTheInputThatDefinedAConstantFirst) {
  Session session;
  start(session);
  ASSERT_TRUE(append(session, "{ #const n = 1. a(n). }", "kb.lp"));
  EXPECT_FALSE(append(session, "{ b. }\n{ c(n). #const n = 2. }", "update.lp"));
  std::vector<KeptDiagnostic> kept;
  Diagnostics diagnostics;
  diagnostics.fileName = "again.lp";
  diagnostics.line = 1;
  diagnostics.kept = &kept;
  EXPECT_FALSE(appendUpdate(session, "#const n = 3.", diagnostics));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].text, "again.lp: line 1: #const n is defined a second time; first in kb.lp, line 1.");
}
}  // namespace
