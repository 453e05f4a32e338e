#pragma once
// What the fuzz targets share: a run that would end the process ends the
// target's input instead, and output goes nowhere.
#include <cstddef>
#include <cstdint>
#include <string>

// Makes exitProcess end the current input instead of the process.
void prepareFuzzing();

struct RunEnded {
  int status;
};

// Runs body; a run ended through exitProcess returns here.
template <typename Body>
void runToEnd(Body body) {
  try {
    body();
  } catch (const RunEnded&) {
  }
}
