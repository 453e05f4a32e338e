/*
 * Starts POSIX threads that all run the same stored function, and joins them. The threads get the
 * address of workers, so that object must stay in place, with work unchanged, until joinWorkers
 * returns.
 */
#include "base/worker_threads.h"

#include <signal.h>

#include <algorithm>
#include <thread>

namespace {
// The work of the threads keeps no deep recursion or large frames.
constexpr std::size_t stackBytes = std::size_t{2} << 20;

extern "C" void* runWork(void* workers) {
  static_cast<WorkerThreads*>(workers)->work();
  return nullptr;
}
}  // namespace

unsigned defaultWorkerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  // The system may report 0 cores when it does not know, which becomes 1; 16 cores become 8.
  return std::clamp(cores, 1u, 8u);
}

unsigned startWorkers(WorkerThreads& workers, unsigned count, std::function<void()> work) {
  workers.work = std::move(work);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return 0;
  pthread_attr_setstacksize(&attributes, stackBytes);
  sigset_t handled, previous;
  sigemptyset(&handled);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&handled, number);
  // A new thread inherits the mask of its creator, so the signals are blocked before the loop and
  // the caller's mask comes back after it.
  pthread_sigmask(SIG_BLOCK, &handled, &previous);
  for (unsigned at = 0; at < count; ++at) {
    pthread_t thread;
    if (pthread_create(&thread, &attributes, runWork, &workers) != 0) break;
    workers.threads.push_back(thread);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  pthread_attr_destroy(&attributes);
  return static_cast<unsigned>(workers.threads.size());
}

void joinWorkers(WorkerThreads& workers) {
  for (pthread_t thread : workers.threads) pthread_join(thread, nullptr);
  workers.threads.clear();
}
