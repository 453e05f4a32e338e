/*
 * Writes a failure's message, if any, then takes the exit its ending asks for.
 */
#include "driver/run_end.h"

#include "base/output.h"
#include "base/termination.h"

void endRunWith(const Failure& failure) {
  if (!failure.message.empty()) writeErrLine(failure.message);
  if (failure.ending == Ending::AtOnce) exitProcess(failure.status);
  terminateRun(failure.status);
}
