#pragma once
// How -min and -strict are decided: inside one run of a bundled solver, or
// by testing every candidate answer set with a run of its own.
#include "base/failure.h"
#include "driver/options.h"

enum class MinimalityPath { None, SingleRun, Candidates };

// The path for what options ask. Fails (status 1) when -integral asks for
// the single run and the evaluation program cannot give it, or when
// -integral and -candidates are both given.
Outcome chooseMinimalityPath(const Options& options, MinimalityPath& path);
