#pragma once
#include "driver/minimality_path.h"

// The run sequence after the start: reading the inputs, rewriting and
// reporting, then writing, evaluating and ending the run.

// Reads every input file in command-line order, then standard input with
// -stdin; stops the run after counted input errors in the files.
void readInputs(int argc, char** argv, int firstFile);
void rewriteAndReport();
[[noreturn]] void evaluateAndFinish(MinimalityPath path);
