/*
 * The report comes first because neither way of ending the process returns here.
 */
#include "driver/run_end.h"

#include "base/termination.h"

void endRunWith(const Reporter& reporter, const Failure& failure) {
  reporter.failure(failure);
  if (failure.ending == Ending::AtOnce) exitProcess(failure.status);
  terminateRun(failure.status);
}
