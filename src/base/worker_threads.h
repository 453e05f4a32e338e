#pragma once
// Threads for work a run splits up, a bounded number of them: started with
// a small stack and with the signals the run handles blocked, so that an
// interrupt always reaches the thread that started them.
#include <pthread.h>

#include <functional>
#include <vector>

struct WorkerThreads {
  std::function<void()> work;  // what each thread runs
  std::vector<pthread_t> threads;
};

// The threads a run uses by default: as many as the machine has cores, at
// most eight.
unsigned defaultWorkerCount();
// Starts up to count threads that run work; the number started, fewer when
// the system refuses more (the caller then does with those, or with none).
unsigned startWorkers(WorkerThreads& workers, unsigned count, std::function<void()> work);
// Waits for every thread started to end.
void joinWorkers(WorkerThreads& workers);
