#pragma once
// The option scan, the banner, the usage text and the goal check.
#include <cstdio>
#include <string_view>

// Fills options and returns the index of the first file argument. Ends the
// process for -help, -h and unknown options.
int parseCommandLine(int argc, char** argv);
void printBanner(std::FILE* stream);
void printUsage(std::FILE* stream);
bool isValidGoal(std::string_view goal);
// Ends the run when brave and cautious reasoning are both asked for or the
// goal is invalid.
void checkReasoningOptions();
