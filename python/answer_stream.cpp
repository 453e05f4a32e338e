#include "answer_stream.h"

#include <signal.h>

#include <chrono>

namespace {
// The solver leads a process group of its own; SIGTERM lets it end clingo.
// Only called while the evaluation has not returned, so the process has not
// been waited for and its number is still its own.
void endSolverGroup(Session& session) {
  const int pid = session.solver.child.pid;
  if (pid > 0) kill(-pid, SIGTERM);
}
}  // namespace

AnswerStream::~AnswerStream() { stopStream(*this); }

void startStream(AnswerStream& stream) {
  stream.worker = std::thread([&stream] {
    Outcome outcome = evaluateSession(stream.session, [&stream](std::string_view answerSet) {
      std::unique_lock lock(stream.mutex);
      if (stream.stopping) return;
      stream.pending.emplace(answerSet);
      stream.changed.notify_all();
      stream.changed.wait(lock, [&stream] { return !stream.pending || stream.stopping; });
      if (stream.stopping) endSolverGroup(stream.session);
    }, stream.query);
    std::lock_guard lock(stream.mutex);
    stream.outcome = std::move(outcome);
    stream.finished = true;
    stream.changed.notify_all();
  });
}

StreamStep nextAnswerSet(AnswerStream& stream, std::string& text, int milliseconds) {
  std::unique_lock lock(stream.mutex);
  stream.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [&stream] { return stream.pending || stream.finished; });
  if (stream.pending) {
    text = std::move(*stream.pending);
    stream.pending.reset();
    stream.changed.notify_all();
    return StreamStep::AnswerSet;
  }
  return stream.finished ? StreamStep::Finished : StreamStep::Waiting;
}

void stopStream(AnswerStream& stream) {
  if (!stream.worker.joinable()) return;
  {
    std::lock_guard lock(stream.mutex);
    if (!stream.finished) {
      stream.stopping = true;
      // The thread may be reading the solver's output rather than waiting
      // here: the solver's end brings it back.
      if (!stream.pending) endSolverGroup(stream.session);
      stream.changed.notify_all();
    }
  }
  stream.worker.join();
  if (stream.stopping) stream.outcome.reset();
}
