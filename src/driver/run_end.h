#pragma once
// The one place where a failure of a lower layer ends the run.
#include "base/failure.h"
#include "driver/report.h"

// Hands the failure to the reporter, which writes its message, and ends
// the process with its status: after -wait, or at once.
[[noreturn]] void endRunWith(const Reporter& reporter, const Failure& failure);
