#include "base/work_crew.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <system_error>

namespace {
// seen: the step the crew was at when the thread started.
void serve(WorkCrew& crew, unsigned share, uint64_t seen) {
  for (;;) {
    auto started = [&] { return crew.stopping.load(std::memory_order_acquire) ||
                                crew.generation.load(std::memory_order_acquire) != seen; };
    if (!watchFor(started)) {
      std::unique_lock lock(crew.mutex);
      ++crew.sleeping;
      crew.wake.wait(lock, started);
      --crew.sleeping;
      // A step wakes one sleeper, and the first one woken wakes the rest:
      // the caller makes one system call, not one for each thread. Waking
      // them one by one could wake a thread already through the step and
      // asleep for the next one instead of one still asleep for this one;
      // those woken for nothing sleep again.
      const uint64_t step = crew.generation.load(std::memory_order_acquire);
      const bool wakeOthers = !crew.stopping.load(std::memory_order_acquire) && crew.sleeping != 0 &&
                              crew.wokenAll != step;
      crew.wokenAll = step;
      lock.unlock();
      if (wakeOthers) crew.wake.notify_all();
    }
    if (crew.stopping.load(std::memory_order_acquire)) return;
    seen = crew.generation.load(std::memory_order_acquire);
    crew.job(share);
    if (crew.busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard lock(crew.mutex);
      if (crew.callerSleeps) crew.finished.notify_one();
    }
  }
}
}  // namespace

WorkCrew::~WorkCrew() {
  {
    std::lock_guard lock(mutex);
    stopping.store(true, std::memory_order_release);
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void startCrew(WorkCrew& crew, unsigned size) {
  // Signals stay with the thread that started the crew: its threads start
  // with every signal blocked.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  while (crewSize(crew) < size) {
    // A thread the system refuses leaves the crew smaller, not failed.
    try {
      crew.threads.emplace_back(serve, std::ref(crew), static_cast<unsigned>(crew.threads.size()),
                                crew.generation.load(std::memory_order_relaxed));
    } catch (const std::system_error&) {
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

unsigned crewSize(const WorkCrew& crew) { return static_cast<unsigned>(crew.threads.size()) + 1; }

void startOnCrew(WorkCrew& crew, const std::function<void(unsigned)>& job) {
  if (crew.threads.empty()) {
    job(0);
    return;
  }
  // The threads are all done with the job before: it may be replaced.
  crew.job = job;
  crew.busy.store(static_cast<unsigned>(crew.threads.size()), std::memory_order_relaxed);
  // Woken while the step is made, so that the one woken sleeps for this
  // step: a thread through it already cannot be asleep yet.
  std::lock_guard lock(crew.mutex);
  crew.generation.fetch_add(1, std::memory_order_release);
  if (crew.sleeping != 0) crew.wake.notify_one();
}

void waitForCrew(WorkCrew& crew) {
  auto done = [&] { return crew.busy.load(std::memory_order_acquire) == 0; };
  if (watchFor(done)) return;
  std::unique_lock lock(crew.mutex);
  crew.callerSleeps = true;
  crew.finished.wait(lock, done);
  crew.callerSleeps = false;
}

unsigned startedShares(const WorkCrew& crew) { return std::max(1u, static_cast<unsigned>(crew.threads.size())); }

namespace {
// EVO_THREADS when it is a whole number from 1 to 256; else the processors
// this process may run on (its affinity: taskset, a container's share), at
// most twelve.
unsigned crewSizeFromSystem() {
  if (const char* requested = std::getenv("EVO_THREADS")) {
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(requested, &end, 10);
    if (errno == 0 && end != requested && *end == '\0' && value >= 1 && value <= 256) return static_cast<unsigned>(value);
  }
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  const unsigned count = processors > 0 ? static_cast<unsigned>(processors) : std::thread::hardware_concurrency();
  // Measured: up to twelve threads instead of eight, 30 MB and 1 GB about
  // 12% faster, 3 MB about 2%, at 1.3 MB more peak memory for 30 MB.
  constexpr unsigned mostThreads = 12;
  return std::clamp(count, 1u, mostThreads);
}
}  // namespace

unsigned defaultCrewSize() {
  // The system is asked once: each asking reads a file.
  static const unsigned size = crewSizeFromSystem();
  return size;
}
