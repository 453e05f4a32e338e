#pragma once
// A session: an update sequence that grows one program at a time and is
// evaluated after each by one process of a bundled solver (its -steps
// mode), which keeps what it has ground (rewrite/session_rewriting.h). The
// record is its client's, one for each session, and holds no process-wide
// state; failures come back as values and the client decides what ends.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "backend/answer_atoms.h"
#include "backend/explanation.h"
#include "base/child_process.h"
#include "base/failure.h"
#include "base/line_source.h"
#include "input/diagnostics.h"
#include "input/parse_input.h"
#include "model/generated_names.h"
#include "model/model.h"
#include "rewrite/rewrite_settings.h"
#include "rewrite/session_rewriting.h"

// Where no process can be started (a page in a browser), the session's
// host runs the solver: it is handed the text of the whole sequence so far
// as one step (model/step_text.h) and hands each line of the solver's
// answer to onLine, as a bundled solver's -steps would write it.
using SessionHost =
    std::function<Outcome(const std::string& step, const std::function<void(std::string_view line)>& onLine)>;

struct SessionSettings {
  // The bundled solver and its options, as shell text; the session adds
  // -steps.
  std::string solverCommand;
  Dialect dialect = Dialect::Tarn;  // the solver's
  // Each answer set's rejections are kept (session.answer), for -explain.
  bool showRejections = false;
  // The rewriting a run on the sequence would do, whose names an
  // explanation gives the rejections.
  RewriteMode rewriteMode = RewriteMode::Succinct;
  // The minimal (strictly minimal) answer sets, found by the solver.
  bool minimal = false;
  bool strict = false;
  InputSettings input;
  // The solver's standard error is kept and becomes part of a failure's
  // message, before the session's own line, instead of going to this
  // process's standard error: for a client that shows messages itself.
  bool keepSolverMessages = false;
  // Set: the host evaluates each step, and no process is started.
  SessionHost host;
};

struct SessionSolver {
  Child child;
  int input = -1;  // the write end of its standard input
  LineSource output;
  int messages = -1;  // an unnamed file holding its standard error, when kept
};

// What stopSession needs from another thread while an evaluation runs: the
// solver's process group, known only until the solver is waited for, so
// that the number is still the solver's.
struct SessionStop {
  std::mutex mutex;
  bool evaluating = false;
  bool asked = false;
  int group = -1;
};

// Why the last evaluation that came back as a failure ended.
enum class SessionEnding {
  SolverEnded,  // the solver could not start, failed or ended
  CutShort,     // its search was cut short (a time limit, or an interrupt of
                // the solver): the answer sets handed over are not all
  Stopped,      // stopSession ended it
};

struct Session {
  SessionSettings settings;
  Model model;
  SessionRewriting rewriting;
  SessionSolver solver;
  unsigned freshStarts = 0;  // solver processes started
  SessionStop stop;
  SessionEnding ending = SessionEnding::SolverEnded;
  // The atoms of the answer set last handed over, rejections included,
  // and the rules their explanations read, under showRejections.
  AnswerAtoms answer;
  KeptRules kept;
  // The rejection predicates as that run names them, made when first
  // reported.
  GeneratedNames batchNames;

  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();
};

// Reads the text as the next update programs. When it has an error (it
// does not parse, breaks an arity, is unsafe, or uses a built-in the
// dialect lacks), the errors are reported at diagnostics' place and
// counted there, and the text is left out whole: false, and the session
// goes on with the sequence it had.
bool appendUpdate(Session& session, std::string_view text, Diagnostics& diagnostics);
// The same on a model of the caller's, read with settings: a client that
// evaluates the whole sequence anew reads the updates taken so far into a
// fresh model with it.
bool appendUpdateTo(Model& model, const InputSettings& settings, std::string_view text, Diagnostics& diagnostics);

// Evaluates the sequence so far: hands each answer set, "{a, -b}" as the
// solver prints it, to onAnswerSet. With nothing appended since the last
// step it solves again. A solver that cannot be started, fails or ends
// comes back as a failure with the status to end with, and session.ending
// says why; the solver has ended then, and the next evaluation starts a
// fresh one on the whole sequence. A search cut short comes back as a
// failure with incompleteSearchStatus.
// With a query, the solver hands over only the first answer set that holds
// the goal (brave) or lacks it (cautious), if there is one: the witness.
Outcome evaluateSession(Session& session, const std::function<void(std::string_view answerSet)>& onAnswerSet,
                        const std::optional<SessionQuery>& query = std::nullopt);

// The failure that ends a session whose evaluation program ended with
// status (as a shell reports it) before its answer.
Failure sessionSolverFailure(int status);

// Ends the running evaluation, if one runs, by ending the solver's process
// group: its evaluation comes back as a failure with ending Stopped. May be
// called from another thread while the evaluation runs.
void stopSession(Session& session);

// Ends the solver; its status as a shell reports it (0 when none ran).
int endSession(Session& session);
