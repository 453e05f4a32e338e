/*
 * Relays SIGINT to one child process, whose pid the handler reads from a global.
 */
#include "base/interrupt_forwarding.h"

#include <signal.h>

namespace {
volatile sig_atomic_t interruptTarget = 0;

extern "C" void forwardInterrupt(int) {
  // kill with 0 would signal this process's own group.
  if (interruptTarget > 0) kill(static_cast<pid_t>(interruptTarget), SIGINT);
}
}  // namespace

void forwardInterruptsTo(int pid) {
  // Set before the handler is installed, so the first interrupt finds its target.
  interruptTarget = pid;
  struct sigaction action {};
  action.sa_handler = forwardInterrupt;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void stopForwardingInterrupts() { interruptTarget = 0; }
