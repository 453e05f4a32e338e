#pragma once
// What the fuzz targets share: a run that would end the process ends the
// target's input instead, and output goes nowhere.
#include <cstddef>
#include <cstdint>
#include <string>

// Runs body; a run ended through exitProcess returns here.
template <typename Body>
void runToEnd(Body body);

void prepareFuzzing();

struct RunEnded {
  int status;
};

template <typename Body>
void runToEnd(Body body) {
  try {
    body();
  } catch (const RunEnded&) {
  }
}
