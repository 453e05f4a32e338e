#include "base/termination.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/output.h"
#include "base/progress.h"

namespace {
// Fixed slots, so that the signal handler reads them without allocating.
// A run has at most a program file and one candidate file at a time.
constexpr int slotCount = 16;
struct TemporarySlot {
  volatile sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
TemporarySlot temporaryFiles[slotCount];
bool waitBeforeEnd = false;
volatile sig_atomic_t childProcesses[slotCount] = {};

void removeTemporaryFiles() {
  for (auto& slot : temporaryFiles) {
    if (slot.used) unlink(slot.path);
    slot.used = 0;
  }
}

void endChildren() {
  for (auto& pid : childProcesses) {
    // A child in this process's group (a bundled solver's clingo) alone.
    if (pid > 0 && kill(-static_cast<pid_t>(pid), SIGTERM) != 0) kill(static_cast<pid_t>(pid), SIGTERM);
  }
}

// What was written to standard output and lost makes the run a failure,
// whatever it would have ended with: the result did not reach the reader.
// Allocates nothing, as memory may have run out.
int statusAfterOutput(int status) {
  flushStream(stdout);
  const int error = standardOutputError();
  if (error == 0) return status;
  std::fputs(program_invocation_short_name, stderr);
  std::fputs(": could not write standard output: ", stderr);
  std::fputs(std::strerror(error), stderr);
  std::fputs("\n", stderr);
  return outputFailureStatus;
}

extern "C" void onSignal(int number) {
  eraseProgressFromSignal();
  removeTemporaryFiles();
  endChildren();
  if (closingHook != nullptr) closingHook(128 + number, true);
  signal(number, SIG_DFL);
  // Skips the exit handlers and the stream buffers, which a signal handler must not touch. SIGINT,
  // number 2, gives status 130.
  _exit(128 + number);
}
}  // namespace

bool registerTemporaryFile(const std::string& path) {
  for (auto& slot : temporaryFiles) {
    // The size must stay below the slot's, as the terminating zero takes one byte more. A longer
    // path fits no slot and ends in false.
    if (slot.used || path.size() >= sizeof slot.path) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used = 1;
    return true;
  }
  return false;
}

void removeTemporaryFile(const std::string& path) {
  // Unlinked before the slot is freed: a signal in between just tries to unlink it again, while
  // the other order could leave the file behind.
  unlink(path.c_str());
  for (auto& slot : temporaryFiles) {
    if (slot.used && path == slot.path) slot.used = 0;
  }
}

void registerChildProcess(int pid) {
  for (auto& slot : childProcesses) {
    if (slot == 0) {
      slot = pid;
      return;
    }
  }
}

void forgetChildProcess(int pid) {
  for (auto& slot : childProcesses) {
    if (slot == pid) slot = 0;
  }
}

void installSignalCleanup() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigfillset(&action.sa_mask);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaction(number, &action, nullptr);
}

ClosingHook closingHook = nullptr;

void exitProcess(int status) {
  endProgress();
  removeTemporaryFiles();
  if (ClosingHook hook = closingHook) {
    closingHook = nullptr;
    hook(status, false);
  }
  status = statusAfterOutput(status);
  std::fflush(stderr);
  std::exit(status);
}

void reportOutOfMemory() {
  // Threads that run out together: the first ends the run, the others
  // wait for that.
  static std::atomic_flag ending = ATOMIC_FLAG_INIT;
  thread_local bool endingHere = false;
  if (!endingHere && ending.test_and_set()) {
    while (true) pause();
  }
  // Lets this thread come back in when memory runs out again during the ending; otherwise it would
  // wait for itself forever.
  endingHere = true;
  writeErrLine("Out of memory. Aborting.");
  // Nothing may allocate now: the hook closes as after a signal.
  if (ClosingHook hook = closingHook) {
    closingHook = nullptr;
    hook(2, true);
  }
  exitProcess(2);
}

void setWaitBeforeEnd(bool wait) { waitBeforeEnd = wait; }

void terminateRun(int status) {
  if (waitBeforeEnd) {
    writeOut("\n");
    char line[1024];
    // What was typed does not matter, and the end of the input ends the wait too.
    if (std::fgets(line, sizeof line, stdin) == nullptr) line[0] = '\0';
  }
  exitProcess(status);
}

