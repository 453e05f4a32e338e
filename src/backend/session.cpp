/*
 * Evaluates a growing update sequence with one long-lived solver process that reads steps from a
 * pipe and answers in lines. evaluateSession starts a solver when none fits, sends the rewritten
 * step and hands on answer sets until the line that marks the step's end. If the output stops
 * earlier, the solver is ended and a failure returned, so the next evaluation starts over. With a
 * host set, no process runs and each step is the whole sequence. stopSession may interfere from
 * another thread, through the stop record and under its mutex.
 */
#include "backend/session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "backend/session_answers.h"
#include "base/temporary_files.h"
#include "base/termination.h"
#include "base/write_all.h"
#include "input/constant_definitions.h"
#include "input/lexer.h"
#include "model/step_text.h"

namespace {
Outcome startSolver(Session& session) {
  int pipeEnds[2];
  // Without close-on-exec the solver would inherit the write end of its own input and see no end
  // of file when endSession closes this side.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return Failure{2, "Could not start the evaluation program. Aborting."};
  ChildLaunch launch;
  launch.program = "/bin/sh";
  launch.arguments = {"sh", "-c", session.settings.solverCommand + " -steps"};
  launch.standardInput = pipeEnds[0];
  // A group of its own lets a stop signal reach the shell and the solver together without hitting
  // this process.
  launch.ownGroup = true;
  if (session.settings.keepSolverMessages) {
    session.solver.messages = createUnnamedTemporaryFile();
    launch.standardError = session.solver.messages;
  }
  const int error = startChild(launch, session.solver.child);
  // Were this copy of the read end kept open, writing to a solver that has ended would not fail.
  close(pipeEnds[0]);
  if (error != 0) {
    // The write end is not yet in session.solver, so endSession would not close it.
    close(pipeEnds[1]);
    endSession(session);
    return Failure{1, "Could not start the shell for the evaluation program. Aborting."};
  }
  registerChildProcess(session.solver.child.pid);
  session.solver.input = pipeEnds[1];
  session.solver.output.fd = session.solver.child.output;
  ++session.freshStarts;
  return std::nullopt;
}

// The next step is of the whole sequence.
void startRewritingAfresh(Session& session) {
  session.rewriting = SessionRewriting{};
  session.rewriting.dialect = session.settings.dialect;
  session.rewriting.showRejections = session.settings.showRejections;
  session.rewriting.minimal = session.settings.minimal;
  session.rewriting.strict = session.settings.strict;
}

// From here until closeToStop, stopSession ends the solver's group; a stop
// asked for before the solver ran ends it now.
void openToStop(Session& session) {
  std::lock_guard lock(session.stop.mutex);
  session.stop.group = session.solver.child.pid;
  // A negative number signals a whole group. The test for a positive one matters: 0 would mean
  // this process's own group, and -1 would turn into process 1.
  if (session.stop.asked && session.stop.group > 0) kill(-session.stop.group, SIGTERM);
}

// Whether a stop was asked for; the solver may be waited for after this.
bool closeToStop(Session& session) {
  std::lock_guard lock(session.stop.mutex);
  session.stop.evaluating = false;
  session.stop.group = -1;
  return session.stop.asked;
}

// What the solver wrote to its standard error, when kept, as lines.
std::string solverMessages(const Session& session) {
  std::string text;
  if (session.solver.messages < 0) return text;
  char block[4096];
  off_t offset = 0;
  // pread leaves the file position alone, which the solver shares as it writes its messages.
  for (ssize_t got; (got = pread(session.solver.messages, block, sizeof block, offset)) > 0; offset += got) {
    text.append(block, static_cast<std::size_t>(got));
  }
  if (!text.empty() && !text.ends_with('\n')) text.push_back('\n');
  return text;
}

// The solver's status once it ended before its answer.
Failure solverEnded(Session& session, bool stopped) {
  // Read first, since endSession closes the file that holds the messages.
  const std::string messages = solverMessages(session);
  const int status = endSession(session);
  // A stop takes precedence over the status, because a solver ended by the signal has a status of
  // its own.
  session.ending = stopped                            ? SessionEnding::Stopped
                   : status == incompleteSearchStatus ? SessionEnding::CutShort
                                                      : SessionEnding::SolverEnded;
  Failure failure = sessionSolverFailure(status);
  failure.message.insert(0, messages);
  return failure;
}

// Hands the step to the solver and its answer sets to onAnswerSet; false
// when the solver ended before the step's end.
bool answerStep(Session& session, const std::function<void(std::string_view answerSet)>& onAnswerSet,
                const std::optional<SessionQuery>& query) {
  const std::string step = rewriteSessionStep(session.rewriting, session.model, query);
  if (!writeAllToReader(session.solver.input, step)) return false;
  for (std::string_view line; nextLine(session.solver.output, line, nullptr);) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    // The output stays open between steps, so this line, and not the end of the output, marks a
    // complete answer.
    if (line == stepDone) return true;
    if (line.starts_with('{')) onAnswerSet(takeAnswerSet(session, line));
  }
  return false;
}
}  // namespace

Failure sessionSolverFailure(int status) {
  // Ending before the answer is a failure even with status 0, which becomes 1; a status of 3 stays
  // 3. The message quotes the status unchanged.
  return Failure{status == 0 ? 1 : status,
                 "The evaluation program ended during the session (status " + std::to_string(status) + "). Aborting."};
}

Session::~Session() { endSession(*this); }

bool appendUpdate(Session& session, std::string_view text, Diagnostics& diagnostics) {
  return appendUpdateTo(session.model, session.settings.input, text, diagnostics);
}

bool appendUpdateTo(Model& model, const InputSettings& settings, std::string_view text, Diagnostics& diagnostics) {
  UpdateSequence& sequence = model.updateSequence;
  // These sizes mark the state to return to if the text has an error. With 3 programs held and 2
  // more read before the error, the loop below removes programs until 3 are left.
  const int32_t predicates = count(model.predicates);
  const std::size_t programs = sequence.programs.size();
  const std::size_t current = sequence.currentProgram;
  const std::size_t constraints = model.rewrittenConstraints.size();
  const std::size_t definitions = model.constantDefinitions.size();
  // Compared with the count afterwards, because diagnostics may already hold errors from earlier
  // texts.
  const unsigned errors = diagnostics.errorCount;
  // The update's rules and messages name the input it came from.
  SourceFiles& files = model.sourceFiles;
  if (files.names.empty() || sourceFileName(files, files.current) != diagnostics.fileName) {
    startSourceFile(files, diagnostics.fileName);
  }
  Lexer lexer;
  startLexerOnText(lexer, text);
  const Outcome failure = parseInput(lexer, model, diagnostics, settings);
  if (!failure && diagnostics.errorCount == errors) {
    applyConstants(model, settings.constantOverrides, programs, constraints);
    return true;
  }
  // Counted here when the reader's failure (an arity conflict) was not.
  if (diagnostics.errorCount == errors) ++diagnostics.errorCount;
  while (sequence.programs.size() > programs) sequence.programs.pop_back();
  sequence.currentProgram = current;
  model.rewrittenConstraints.resize(constraints);
  model.constantDefinitions.resize(definitions);
  // Predicates first seen in the rejected text go too, so their arities cannot conflict with a
  // later update.
  if (count(model.predicates) > predicates) dropEntriesFrom(model.predicates, predicates);
  return false;
}

Outcome evaluateSession(Session& session, const std::function<void(std::string_view answerSet)>& onAnswerSet,
                        const std::optional<SessionQuery>& query) {
  if (session.settings.host) {
    // The host solves each step from nothing: the whole sequence again.
    startRewritingAfresh(session);
    const std::string step = rewriteSessionStep(session.rewriting, session.model, query);
    return session.settings.host(step, [&](std::string_view line) {
      if (line.starts_with('{')) onAnswerSet(takeAnswerSet(session, line));
    });
  }
  {
    std::lock_guard lock(session.stop.mutex);
    session.stop.evaluating = true;
    // Cleared before the solver starts and not in openToStop, so a stop asked for during the start
    // is kept and carried out there.
    session.stop.asked = false;
  }
  const bool running = session.solver.child.pid >= 0;
  if (!running || sessionNeedsFreshStart(session.rewriting, session.model)) {
    // The old solver has to be ended first, as startSolver overwrites its descriptors and process
    // number.
    if (running) endSession(session);
    startRewritingAfresh(session);
    if (Outcome failure = startSolver(session)) {
      closeToStop(session);
      session.ending = SessionEnding::SolverEnded;
      return failure;
    }
  }
  openToStop(session);
  const bool answered = answerStep(session, onAnswerSet, query);
  // Must precede solverEnded, which waits for the solver: after that wait the system may give its
  // number to another process.
  const bool stopped = closeToStop(session);
  // A stop that came too late to prevent the full answer does not turn it into a failure.
  if (answered) return std::nullopt;
  return solverEnded(session, stopped);
}

void stopSession(Session& session) {
  std::lock_guard lock(session.stop.mutex);
  // Nothing is remembered for a later evaluation. Under a host evaluating stays false, so a stop
  // has no effect there.
  if (!session.stop.evaluating) return;
  session.stop.asked = true;
  if (session.stop.group > 0) kill(-session.stop.group, SIGTERM);
}

int endSession(Session& session) {
  int status = 0;
  if (session.solver.child.pid >= 0) {
    // The end of its input tells the solver to finish; with the pipe still open the wait below
    // could last forever.
    close(session.solver.input);
    session.solver.output = LineSource{};
    const int pid = session.solver.child.pid;
    status = shellStatus(waitForChild(session.solver.child));
    forgetChildProcess(pid);
  }
  if (session.solver.messages >= 0) close(session.solver.messages);
  // With the defaults back, a second call, such as the destructor's, finds nothing to close or
  // wait for and returns 0.
  session.solver = SessionSolver{};
  return status;
}
