#pragma once
// What the fuzz targets share: a run that would end the process ends the
// target's input instead, and output goes nowhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Makes exitProcess end the current input instead of the process.
void prepareFuzzing();

struct RunEnded {
  int status;
};

// Runs body; a run ended through exitProcess returns here. Status 99 is a
// fault of evo whatever the input, so it aborts: the fuzzer reports it.
template <typename Body>
void runToEnd(Body body) {
  try {
    body();
  } catch (const RunEnded& ended) {
    if (ended.status == 99) std::abort();
  }
}
