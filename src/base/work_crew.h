#pragma once
// A fixed set of threads that run one job at a time, each on its own share,
// beside the thread that started them: made once for a run's many small
// jobs, so that a job costs a wake-up instead of starting threads. Between
// jobs that follow each other closely not even that: a thread that ran out
// of work, and a caller waiting for it, watch for the next step a little
// while before they sleep. The crew's end stops and joins its threads.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct WorkCrew {
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::function<void(unsigned)> job;
  // Changed under the mutex, read without it by the watching threads.
  std::atomic<uint64_t> generation = 0;
  std::atomic<unsigned> busy = 0;
  std::atomic<bool> stopping = false;
  // Under the mutex: whether anyone sleeps, so that a step nobody sleeps
  // through wakes nobody.
  unsigned sleeping = 0;
  bool callerSleeps = false;
  // Under the mutex: the step whose sleepers have all been woken.
  uint64_t wokenAll = 0;

  WorkCrew() = default;
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;
  ~WorkCrew();
};

// How long a thread watches for the next step before it sleeps: jobs of a
// batch follow each other within a fraction of this, and watching costs a
// few microseconds of a processor, not a wake-up's system calls and delay.
// Measured when watching came: 3 MB about 12% faster.
constexpr auto watchTime = std::chrono::microseconds(100);
// Pauses between two readings of the clock while watching: a reading costs
// far more than a pause (the count came with the watch and was not measured
// on its own).
constexpr int pausesPerClockReading = 64;

// Watches for done() for up to watchTime: whether it came.
template <typename Done>
bool watchFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + watchTime;
  for (;;) {
    for (int spin = 0; spin < pausesPerClockReading; ++spin) {
      if (done()) return true;
      __builtin_ia32_pause();
    }
    if (std::chrono::steady_clock::now() >= until) return done();
  }
}

// Starts the threads of a crew of size members, the caller one of them;
// fewer when the system has no more to give. A crew may grow while a job
// runs: the members started then take part from the next job on.
void startCrew(WorkCrew& crew, unsigned size);
// The members: 1 for a crew that was never started.
unsigned crewSize(const WorkCrew& crew);
// Runs job(share) for every share below startedShares on the crew's
// threads and returns at once: the caller goes on with other work and
// waits with waitForCrew before it starts the next job. A crew never
// started runs share 0 on the caller's thread, now.
void startOnCrew(WorkCrew& crew, const std::function<void(unsigned)>& job);
void waitForCrew(WorkCrew& crew);
unsigned startedShares(const WorkCrew& crew);

// The threads a parallel part of the run uses: EVO_THREADS (1 to 256) when
// set to such a number, else as many as the processors the process may run
// on (its CPU affinity), at most twelve.
unsigned defaultCrewSize();

// Share of count items, in order: [begin, end) of share out of shares.
inline std::size_t shareBegin(std::size_t count, unsigned share, unsigned shares) {
  return count * share / shares;
}
