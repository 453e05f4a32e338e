#include "answer_stream.h"

#include <chrono>

#include "backend/session_answers.h"

AnswerStream::~AnswerStream() { stopStream(*this); }

void startStream(AnswerStream& stream) {
  stream.worker = std::thread([&stream] {
    Outcome outcome = evaluateSession(stream.session, [&stream](std::string_view answerSet) {
      FoundAnswerSet found{std::string(answerSet), {}};
      if (stream.session.settings.showRejections) {
        found.explanation = explainSessionAnswer(stream.session, stream.session.answer);
      }
      std::unique_lock lock(stream.mutex);
      if (!stream.stopping) {
        stream.pending = std::move(found);
        stream.changed.notify_all();
        stream.changed.wait(lock, [&stream] { return !stream.pending || stream.stopping; });
      }
      if (stream.stopping) stopSession(stream.session);
    }, stream.query);
    std::lock_guard lock(stream.mutex);
    stream.outcome = std::move(outcome);
    stream.finished = true;
    stream.changed.notify_all();
  });
}

StreamStep nextAnswerSet(AnswerStream& stream, FoundAnswerSet& found, int milliseconds) {
  std::unique_lock lock(stream.mutex);
  stream.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [&stream] { return stream.pending || stream.finished; });
  if (stream.pending) {
    found = std::move(*stream.pending);
    stream.pending.reset();
    stream.changed.notify_all();
    return StreamStep::AnswerSet;
  }
  return stream.finished ? StreamStep::Finished : StreamStep::Waiting;
}

void stopStream(AnswerStream& stream) {
  if (!stream.worker.joinable()) return;
  {
    std::unique_lock lock(stream.mutex);
    if (!stream.finished) stream.stopping = true;
    stream.changed.notify_all();
    // The thread may be reading the solver's output rather than waiting in
    // its hand-over, or may not have begun the evaluation that a stop
    // ends: asked again until it has finished.
    // Tuning: a stop before the evaluation began is rare; 10 ms is well
    // under a reader's notice and costs nothing otherwise.
    while (!stream.finished) {
      lock.unlock();
      stopSession(stream.session);
      lock.lock();
      stream.changed.wait_for(lock, std::chrono::milliseconds(10), [&stream] { return stream.finished; });
    }
  }
  stream.worker.join();
  if (stream.stopping) stream.outcome.reset();
  stream.pending.reset();  // found, not taken: a stopped stream gives nothing more
}

void supersedeStream(AnswerStream& stream) {
  {
    std::lock_guard lock(stream.mutex);
    if (!stream.finished) stream.superseded = true;
  }
  stopStream(stream);
}
