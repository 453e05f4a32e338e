#include "base/work_crew.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <system_error>

namespace {
void serve(WorkCrew& crew, unsigned share) {
  uint64_t seen = 0;
  for (;;) {
    std::unique_lock lock(crew.mutex);
    crew.wake.wait(lock, [&] { return crew.stopping || crew.generation != seen; });
    if (crew.stopping) return;
    seen = crew.generation;
    lock.unlock();
    crew.job(share);
    lock.lock();
    if (--crew.busy == 0) crew.finished.notify_one();
  }
}
}  // namespace

WorkCrew::~WorkCrew() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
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
      crew.threads.emplace_back(serve, std::ref(crew), static_cast<unsigned>(crew.threads.size()));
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
  {
    std::lock_guard lock(crew.mutex);
    crew.job = job;
    crew.busy = static_cast<unsigned>(crew.threads.size());
    ++crew.generation;
  }
  crew.wake.notify_all();
}

void waitForCrew(WorkCrew& crew) {
  std::unique_lock lock(crew.mutex);
  crew.finished.wait(lock, [&] { return crew.busy == 0; });
}

unsigned startedShares(const WorkCrew& crew) { return std::max(1u, static_cast<unsigned>(crew.threads.size())); }

unsigned defaultCrewSize() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }
