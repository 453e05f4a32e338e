#pragma once
// The one place where a failure of a lower layer ends the run.
#include "base/failure.h"

// Writes the failure's message, if it has one, and ends the process with
// its status: after -wait, or at once.
[[noreturn]] void endRunWith(const Failure& failure);
