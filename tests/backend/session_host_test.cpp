// A session whose host solves each step, as the page in the browser does:
// the whole step translated as one program (solver/step_program.h), one run
// of clingo, its output read back as the bundled solver reads it. Its
// answer sets, verdicts and explanations must be those of the session's
// own evo-tarn -steps process, and it starts no process of its own.
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/answer_reader.h"
#include "backend/session.h"
#include "backend/session_answers.h"
#include "backend/shell_command.h"
#include "base/line_source.h"
#include "input/diagnostics.h"
#include "input/goal_text.h"
#include "solver/clingo_output.h"
#include "solver/clingo_process.h"
#include "solver/step_program.h"
#include "support/scratch_temporary_test.h"

namespace {
const std::string binaryDir = EVO_BINARY_DIR;

// What an evaluation hands over: each answer set's atoms in order, with its
// explanation's lines.
struct Evaluated {
  Outcome outcome;
  std::vector<std::string> answers;
};

std::string sortedText(std::string_view answerSet) {
  std::vector<std::string> atoms = scanAtoms(answerSet);
  std::sort(atoms.begin(), atoms.end());
  std::string text;
  for (const std::string& atom : atoms) text += atom + " ";
  return text;
}

// The page's host, with clingo as a process in place of the page's module.
Outcome hostStep(const std::string& step, const std::function<void(std::string_view line)>& onLine) {
  StepRun run;
  if (Outcome failure = translateWholeStep("evo-tarn", Dialect::Tarn, std::nullopt, step, 0, run)) return failure;
  ClingoProcess process;
  if (startClingo(process, "clingo", {"--warn=none", "-n", std::to_string(run.answerLimit)}, run.program.text) != 0) {
    return Failure{1, "clingo did not start"};
  }
  ClingoOutput output = clingoOutputOf(false);
  for (std::string_view line; nextLine(process.output, line, nullptr);) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (auto answerSet = readClingoLine(output, line, run.program.symbols)) onLine(*answerSet);
  }
  const ChildEnd end = finishClingo(process);
  if (end.signal != 0 || end.exitStatus % 10 != 0) return Failure{1, "clingo failed"};
  return std::nullopt;
}

class SessionHost : public ScratchTemporaryTest {
 protected:
  SessionHost() : ScratchTemporaryTest("session-host") {}

  // Each update appended and evaluated in turn, the query (if any) asked
  // after the last; the explanation's lines follow each answer set.
  static std::vector<Evaluated> run(bool hosted, const std::vector<std::string>& updates,
                                    const std::optional<SessionQuery>& query) {
    Session session;
    registerBuiltins(session.model);
    session.settings.showRejections = true;
    if (hosted) {
      session.settings.host = hostStep;
    } else {
      session.settings.solverCommand = shellQuoted(binaryDir + "/evo-tarn");
    }
    std::vector<Evaluated> steps;
    for (std::size_t at = 0; at < updates.size(); ++at) {
      std::vector<KeptDiagnostic> kept;
      Diagnostics diagnostics;
      diagnostics.fileName = "in.lp";
      diagnostics.line = 1;
      diagnostics.kept = &kept;
      EXPECT_TRUE(appendUpdate(session, updates[at], diagnostics)) << updates[at];
      Evaluated step;
      const bool last = at + 1 == updates.size();
      step.outcome = evaluateSession(
          session,
          [&](std::string_view answerSet) {
            std::string text = sortedText(answerSet);
            for (const std::string& line : explanationLines(explainSessionAnswer(session, session.answer))) {
              text += "| " + line;
            }
            step.answers.push_back(std::move(text));
          },
          last ? query : std::nullopt);
      std::sort(step.answers.begin(), step.answers.end());
      steps.push_back(std::move(step));
    }
    if (hosted) {
      EXPECT_EQ(session.freshStarts, 0u);
    }
    return steps;
  }
};

struct Sequence {
  std::vector<std::string> updates;
  std::optional<SessionQuery> query;
};

TEST_F(SessionHost, AnswersAsTheSessionsOwnSolverDoes) {
  const std::vector<Sequence> sequences = {
      {{"{ a. }", "{ -a :- b.  b. }"}, std::nullopt},
      // Facts that share their rejection, one instance rejected, then its
      // rejection withdrawn.
      {{"{ flies(X) :- bird(X). bird(tweety). bird(pingu). }", "{ -flies(pingu). }",
        "{ flies(X) :- bird(X), wrong(X). wrong(pingu). }"},
       std::nullopt},
      // Two answer sets, and a newer head that meets an older body.
      {{"{ coffee. }", "{ tea. }", "{ -coffee :- not -tea.  -tea :- not -coffee. }", "{ -tea :- coffee. }"},
       std::nullopt},
      // Built-ins, and no answer set at the end.
      {{"{ n(1..3). m(Y) :- n(X), Y = X + 1. }", "{ -m(4). }", "{ :- m(2). }"}, std::nullopt},
      {{"{ coffee. }", "{ tea. }", "{ -coffee :- not -tea.  -tea :- not -coffee. }"}, SessionQuery{true, "tea"}},
      {{"{ coffee. }", "{ tea. }", "{ -coffee :- not -tea.  -tea :- not -coffee. }"}, SessionQuery{false, "tea"}},
      {{"{ a. }", "{ -a :- b.  b. }"}, SessionQuery{true, "unheard_of"}},
      {{"{ a. }", "{ -a :- b.  b. }"}, SessionQuery{false, "-a"}},
  };
  for (const Sequence& sequence : sequences) {
    std::optional<SessionQuery> query = sequence.query;
    if (query) query->goal = *goalAtomText(query->goal);
    const std::vector<Evaluated> hosted = run(true, sequence.updates, query);
    const std::vector<Evaluated> own = run(false, sequence.updates, query);
    ASSERT_EQ(hosted.size(), own.size());
    for (std::size_t step = 0; step < hosted.size(); ++step) {
      SCOPED_TRACE(sequence.updates[0] + " ... step " + std::to_string(step + 1));
      EXPECT_FALSE(hosted[step].outcome.has_value());
      EXPECT_FALSE(own[step].outcome.has_value());
      if (query && step + 1 == hosted.size()) {
        // A witness, the same one or not: the verdict is whether there is one.
        EXPECT_EQ(hosted[step].answers.size(), own[step].answers.size());
        EXPECT_LE(hosted[step].answers.size(), 1u);
      } else {
        EXPECT_EQ(hosted[step].answers, own[step].answers);
      }
    }
  }
}

TEST_F(SessionHost, AStepOfMinimalAnswerSetsIsRefusedAsAWholeProgram) {
  StepRun run;
  const std::string step = "a.\n%evo-step rejections\n0 rej_P0_R0 0\n%evo-step minimality minimal\n%evo-step solve\n";
  EXPECT_TRUE(translateWholeStep("evo-tarn", Dialect::Tarn, std::nullopt, step, 0, run).has_value());
}
}  // namespace
