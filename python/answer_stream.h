#pragma once
// The answer sets of a session's evaluation, handed over one at a time: the
// session evaluates on a thread of the stream's own, which waits after each
// answer set until it is taken, so a reader that stops early leaves the
// rest uncomputed. Stopping ends the evaluation (stopSession); the session
// starts a fresh solver at its next evaluation.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/explanation.h"
#include "backend/session.h"
#include "base/failure.h"

// An answer set as the session hands it over, "{a, -b}", and, when the
// session shows rejections, its explanation: read on the evaluating
// thread, while the session's answer holds it.
struct FoundAnswerSet {
  std::string text;
  std::vector<RejectedRule> explanation;
};

struct AnswerStream {
  Session& session;
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<FoundAnswerSet> pending;  // an answer set not yet taken
  bool finished = false;
  bool stopping = false;
  bool superseded = false;  // ended before its end by a later use of the session
  std::optional<SessionQuery> query;  // with one, the solver gives only its witness
  Outcome outcome;  // of the evaluation, once finished
  std::thread worker;

  explicit AnswerStream(Session& evaluated) : session(evaluated) {}
  AnswerStream(const AnswerStream&) = delete;
  AnswerStream& operator=(const AnswerStream&) = delete;
  ~AnswerStream();
};

// What waiting for the next answer set gave.
enum class StreamStep { AnswerSet, Finished, Waiting };

void startStream(AnswerStream& stream);
// Waits at most about the given milliseconds; with AnswerSet, found holds it.
StreamStep nextAnswerSet(AnswerStream& stream, FoundAnswerSet& found, int milliseconds);
// Ends the evaluation where it stands and waits for the thread; the
// evaluation's failure that stopping causes is no failure of the stream.
void stopStream(AnswerStream& stream);
// The same, for a later use of the session: the stream is superseded when
// it had not finished.
void supersedeStream(AnswerStream& stream);
