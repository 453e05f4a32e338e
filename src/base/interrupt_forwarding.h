#pragma once
// Passing an interrupt on to one child that ends gracefully on it (the
// bundled solvers' clingo, which stops its search and prints what it found),
// while this process lives on to read the rest. The signal handler must find
// the child without being handed anything, so its slot is process-wide, like
// the signal clean-up slots.

// From now on SIGINT is passed to pid alone; it no longer ends this process.
void forwardInterruptsTo(int pid);
// The child has been waited for: SIGINT is passed to no one from now on, and
// still does not end this process.
void stopForwardingInterrupts();
