#include "fuzz_support.h"

#include "base/termination.h"

namespace {
// An exception leaves the run the way ending the process would; the fuzz
// targets are the one place where the run's end is not the process's end.
[[noreturn]] void endRun(int status) { throw RunEnded{status}; }
}  // namespace

void prepareFuzzing() { exitHandler = endRun; }
