#include "input/parallel_reading.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/work_crew.h"
#include "input/diagnostics.h"
#include "input/input_part.h"
#include "input/part_merge.h"
#include "model/model.h"

namespace {
// Below this size an input is read faster on one thread: starting the
// others and putting the parts together cost more than they save (set
// when reading in parts came; not measured on its own since).
constexpr uint64_t parallelFrom = uint64_t{1} << 20;
// A worker for about this much of the input, up to the crew's size: each
// costs memory of its own (its arena holds the part it reads and parts
// waiting to be put into the model, some 300-450 KB on parts of 100 KB).
// Measured: 256 KB instead of 384 reads 3 MB on 10 workers instead of 7,
// about 5% faster at a peak of 8.0 MB instead of 7.7; 30 and 300 MB unchanged.
constexpr uint64_t bytesPerWorker = uint64_t{256} << 10;
// About four parts for each worker, so that putting one into the model
// overlaps the reading of the next; parts of up to 1 MB, since a part's
// tables take several times its size while it is read, and of at least
// 96 KB (smaller parts for more workers on a few MB were faster with the
// peak still under three times the input).
constexpr uint64_t partsPerWorker = 4;
constexpr uint64_t smallestPart = uint64_t{96} << 10;
constexpr uint64_t largestPart = uint64_t{1} << 20;
// The workers may read this many parts more than there are workers ahead
// of the one being put into the model: the first parts take longest to put
// in, while the model's tables still grow, and with less room the workers
// waited for them. Measured: 6 instead of 2, 3, 30 and 300 MB 3-4% faster,
// peak unchanged at 3 MB and 1 GB, 30 MB 2 MB higher.
constexpr unsigned extraPartsAhead = 6;
}  // namespace

ParallelReading parallelReadingFor(uint64_t size, unsigned threads) {
  ParallelReading parallel;
  if (threads < 2 || size < parallelFrom) return parallel;
  parallel.workers = static_cast<unsigned>(std::clamp<uint64_t>(size / bytesPerWorker, 1, threads - 1));
  parallel.partBytes = std::clamp<uint64_t>(size / (partsPerWorker * parallel.workers), smallestPart, largestPart);
  parallel.partsAhead = parallel.workers + extraPartsAhead;
  // The rewriting writes on the whole crew.
  parallel.crewSize = threads;
  return parallel;
}

namespace {
// How far a part's start is looked for past where it would fall.
constexpr uint64_t boundarySearch = uint64_t{1} << 20;

// The first offset after nominal that follows the line end of a line
// ending in ".", "{" or "}" (blanks aside): most statements end a line,
// so a part that starts there seldom starts inside one. size when there is
// none near.
uint64_t partBoundary(int fd, uint64_t nominal, uint64_t size) {
  char bytes[4096];
  char last = 0;  // the last byte of the line that is no blank
  for (uint64_t offset = nominal; offset < size && offset - nominal < boundarySearch;) {
    ssize_t got = pread(fd, bytes, sizeof bytes, static_cast<off_t>(offset));
    if (got <= 0) return size;
    for (ssize_t at = 0; at < got; ++at) {
      const char c = bytes[at];
      if (c == '\n') {
        if (last == '.' || last == '{' || last == '}') return offset + static_cast<uint64_t>(at) + 1;
        last = 0;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        last = c;
      }
    }
    offset += static_cast<uint64_t>(got);
  }
  return size;
}

// Where the parts start, and the file's size after the last: parts of
// about partBytes, but for the last few, each half of what is left down to
// an eighth of a part, so that reading ends with small parts. Putting them
// into the model then waits less for the last, and a last part with a
// message (which is read again in order) costs little.
std::vector<uint64_t> partBounds(int fd, uint64_t size, uint64_t partBytes) {
  partBytes = std::max<uint64_t>(partBytes, 1);
  std::vector<uint64_t> bounds{0};
  while (true) {
    const uint64_t left = size - bounds.back();
    uint64_t step = partBytes;
    if (left < 2 * partBytes) step = std::max<uint64_t>({left / 2, partBytes / 8, 1});
    if (left <= step + step / 2) break;
    const uint64_t bound = partBoundary(fd, bounds.back() + step, size);
    if (bound >= size) break;
    bounds.push_back(bound);
  }
  bounds.push_back(size);
  return bounds;
}

enum class PartState { Reading, Read, Encoding, Encoded };

struct PartSlot {
  InputPart part;
  PartRules rules;
  PartState state = PartState::Reading;
};

// What the threads share, under the mutex: the parts handed out (a slot
// is made when its part is handed out and dropped once its rules are in
// the model), the parts whose rules wait to be encoded, and how far
// reading ahead may go.
struct Pipeline {
  PartSource source;
  std::vector<uint64_t> bounds;
  std::vector<std::unique_ptr<PartSlot>> slots;
  std::mutex mutex;
  std::condition_variable workToDo;
  std::condition_variable workDone;
  std::size_t nextToRead = 0;
  std::size_t readLimit = 0;
  std::deque<std::size_t> toEncode;
  bool stopping = false;
  // Counts the changes above, made under the mutex and watched without it.
  std::atomic<uint64_t> changes = 0;
};

// A change is counted before anyone is woken for it.
void countChange(Pipeline& pipeline) { pipeline.changes.fetch_add(1, std::memory_order_release); }

// Waits, with lock held, until ready(). The threads read, merge and encode
// parts one after another, so the next change mostly comes within the
// watch time: the thread watches for it that long before it sleeps, since
// waking a sleeper costs the waker a system call and the sleeper a delay.
template <typename Ready>
void waitUntil(Pipeline& pipeline, std::unique_lock<std::mutex>& lock, std::condition_variable& woken, Ready ready) {
  while (!ready()) {
    const uint64_t seen = pipeline.changes.load(std::memory_order_acquire);
    lock.unlock();
    const bool changed = watchFor([&] { return pipeline.changes.load(std::memory_order_acquire) != seen; });
    lock.lock();
    if (!changed) {
      woken.wait(lock, ready);
      return;
    }
  }
}

// One worker for each new job: waking all of them for one costs the
// caller a wake-up of each, and the woken ones a turn at the mutex.
void wakeWorkers(Pipeline& pipeline, std::size_t jobs) {
  for (std::size_t job = 0; job < jobs; ++job) pipeline.workToDo.notify_one();
}

// A worker: encodes the rules of merged parts first, so that the memory
// they hold is freed soon, and reads parts ahead while it may.
void work(Pipeline& pipeline) {
  Lexer lexer;
  std::unique_lock lock(pipeline.mutex);
  while (true) {
    waitUntil(pipeline, lock, pipeline.workToDo, [&pipeline] {
      return !pipeline.toEncode.empty() || pipeline.stopping || pipeline.nextToRead < pipeline.readLimit;
    });
    if (!pipeline.toEncode.empty()) {
      PartSlot& slot = *pipeline.slots[pipeline.toEncode.front()];
      pipeline.toEncode.pop_front();
      lock.unlock();
      encodePartRules(slot.part, slot.rules);
      lock.lock();
      slot.state = PartState::Encoded;
    } else if (pipeline.stopping) {
      return;
    } else {
      const std::size_t at = pipeline.nextToRead++;
      pipeline.slots[at] = std::make_unique<PartSlot>();
      PartSlot& slot = *pipeline.slots[at];
      slot.part.start = pipeline.bounds[at];
      slot.part.end = pipeline.bounds[at + 1];
      lock.unlock();
      readInputPart(slot.part, pipeline.source, lexer);
      lock.lock();
      slot.state = PartState::Read;
    }
    countChange(pipeline);
    // Only the thread that puts the parts into the model waits for this.
    pipeline.workDone.notify_one();
  }
}

// Lets reading ahead go up to limit: how many more parts may be read.
std::size_t raiseReadLimit(Pipeline& pipeline, std::size_t limit) {
  const std::size_t more = limit - pipeline.readLimit;
  pipeline.readLimit = limit;
  return more;
}

bool inState(const Pipeline& pipeline, std::size_t at, PartState state) {
  return pipeline.slots[at] && pipeline.slots[at]->state == state;
}

// Every path that started the crew's work ends it here.
void stopWorkers(Pipeline& pipeline, WorkCrew& crew) {
  {
    std::lock_guard lock(pipeline.mutex);
    pipeline.stopping = true;
    countChange(pipeline);
  }
  pipeline.workToDo.notify_all();
  waitForCrew(crew);
}

// Reads the file in order from offset on, where reading stands at position.
Outcome readInOrder(int fd, uint64_t offset, std::string_view inputLabel, InputPosition position, Lexer& lexer,
                    Model& model, Diagnostics& diagnostics, const InputSettings& settings) {
  if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    return Failure{2, "Could not read " + std::string(inputLabel) + ": " + std::strerror(errno) + ". Aborting.",
                   Ending::AtOnce};
  }
  startLexer(lexer, fd, inputLabel);
  std::optional<InputPosition> reached;
  return parseInputPart(lexer, model, diagnostics, settings, position, false, reached);
}

// A part whose statements fit in it, read in order once the parts before
// it are in the model: reading it alone then takes the same path as
// reading the whole input, since what the model holds can only stop it or
// add messages, so it reports as reading in order would and ends where its
// statements do, unless it stops. Where reading goes on, or the failure.
Outcome readPartInOrder(const Pipeline& pipeline, const InputPart& part, std::string_view inputLabel,
                        Lexer& lexer, Model& model, Diagnostics& diagnostics, MergedParts& merged) {
  startLexerOnPart(lexer, pipeline.source.fd, part.start, part.end, false, inputLabel);
  diagnostics.line = merged.line;
  std::optional<InputPosition> reached;
  Outcome failure = parseInputPart(lexer, model, diagnostics, pipeline.source.settings, merged.position,
                                   part.end < pipeline.source.size, reached);
  if (failure) return failure;
  // Only a file that changes while it is read gets here: what was read of
  // it is no text the file ever held.
  if (!reached) {
    return Failure{2, "Could not read " + std::string(inputLabel) + ": it changed while it was read. Aborting.",
                   Ending::AtOnce};
  }
  const UpdateSequence& sequence = model.updateSequence;
  merged.line = diagnostics.line;
  merged.position = *reached;
  merged.openProgramEnd = endOf(sequence.programs[sequence.currentProgram].rules);
  return std::nullopt;
}
}  // namespace

Outcome readFileInParallel(int fd, uint64_t size, std::string_view inputLabel, Lexer& lexer, Model& model,
                           Diagnostics& diagnostics, const InputSettings& settings, const ParallelReading& parallel,
                           WorkCrew& crew) {
  Pipeline pipeline;
  pipeline.source = PartSource{fd, size, model.sourceFiles.current, model.builtinCount > 0, settings, 0, false};
  findFirstToken(pipeline.source);
  pipeline.bounds = partBounds(fd, size, parallel.partBytes);
  const std::size_t parts = pipeline.bounds.size() - 1;
  if (parts < 2 || parallel.workers == 0) {
    return readInOrder(fd, 0, inputLabel, InputPosition::Start, lexer, model, diagnostics, settings);
  }
  pipeline.slots.resize(parts);
  const std::size_t ahead = std::max<std::size_t>(parallel.partsAhead, 1);
  pipeline.readLimit = std::min(parts, ahead);
  // The calling thread puts the parts into the model: the crew's own
  // threads read them, as many as there are workers; a larger crew's
  // other members have nothing to do.
  const auto workers = static_cast<unsigned>(std::min<std::size_t>(parallel.workers, parts));
  startCrew(crew, workers + 1);
  if (crewSize(crew) < 2) {
    return readInOrder(fd, 0, inputLabel, InputPosition::Start, lexer, model, diagnostics, settings);
  }
  startOnCrew(crew, [&pipeline, workers](unsigned share) {
    if (share < workers) work(pipeline);
  });
  startCrew(crew, parallel.crewSize);
  MergedParts merged;
  merged.line = diagnostics.line;
  const UpdateSequence& sequence = model.updateSequence;
  if (!sequence.programs.empty()) merged.openProgramEnd = endOf(sequence.programs[sequence.currentProgram].rules);
  // The parts below merging are in the model, but for the rules of those
  // from appended on, which are still encoded. The part at merging is read
  // in order once every part before it is in the model when it could not
  // be merged.
  std::size_t merging = 0, appended = 0;
  bool inOrder = false;
  while (appended < parts) {
    std::size_t newReads = 0;  // parts a worker may now read
    std::unique_lock lock(pipeline.mutex);
    waitUntil(pipeline, lock, pipeline.workDone, [&] {
      return (appended < merging && inState(pipeline, appended, PartState::Encoded)) ||
             (!inOrder && merging < parts && inState(pipeline, merging, PartState::Read)) ||
             (inOrder && appended == merging);
    });
    if (appended < merging && inState(pipeline, appended, PartState::Encoded)) {
      PartSlot& slot = *pipeline.slots[appended];
      lock.unlock();
      appendPartRules(model, slot.rules);
      lock.lock();
    } else if (!inOrder) {
      PartSlot& slot = *pipeline.slots[merging];
      lock.unlock();
      if (merging == 0) expectConstantsLike(model, slot.part, size);
      const bool mergedWell = mergePart(model, merged, slot.part, slot.rules);
      lock.lock();
      std::size_t jobs = 0;
      if (mergedWell) {
        if (parallel.counts) ++parallel.counts->merged;
        slot.state = PartState::Encoding;
        pipeline.toEncode.push_back(merging);
        ++merging;
        jobs = 1 + raiseReadLimit(pipeline, std::min(parts, merging + ahead));
        countChange(pipeline);
      } else {
        inOrder = true;
      }
      lock.unlock();
      wakeWorkers(pipeline, jobs);
      continue;
    } else {
      const InputPart& part = pipeline.slots[merging]->part;
      lock.unlock();
      if (parallel.counts) ++parallel.counts->readInOrder;
      if (!part.reached || part.from != merged.position) {
        // Where the part starts or ends is not where reading in order
        // would be: that reading takes over up to the end.
        stopWorkers(pipeline, crew);
        diagnostics.line = merged.line;
        return readInOrder(fd, part.start, inputLabel, merged.position, lexer, model, diagnostics, settings);
      }
      if (Outcome failure = readPartInOrder(pipeline, part, inputLabel, lexer, model, diagnostics, merged)) {
        stopWorkers(pipeline, crew);
        return failure;
      }
      lock.lock();
      ++merging;
      newReads = raiseReadLimit(pipeline, std::min(parts, merging + ahead));
      countChange(pipeline);
      inOrder = false;
    }
    pipeline.slots[appended].reset();
    ++appended;
    lock.unlock();
    wakeWorkers(pipeline, newReads);
  }
  stopWorkers(pipeline, crew);
  diagnostics.line = merged.line;
  return std::nullopt;
}
