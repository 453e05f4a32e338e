#pragma once
// What the fuzz targets share: every step returns its failure, so a run that
// would end the process ends the target's input; status 99 is a fault of evo
// whatever the input, so it aborts and the fuzzer reports it.
#include <cstdlib>

#include "base/failure.h"

// True when the step went well.
inline bool wentWell(const Outcome& outcome) {
  if (outcome && outcome->status == 99) std::abort();
  return !outcome;
}
