#pragma once
// The option scan, the banner, the usage text and the goal check.
#include <cstdio>
#include <string_view>

// Fills options and returns the index of the first file argument. Ends the
// process for -help, -h, --help, --version and unknown options.
int parseCommandLine(int argc, char** argv);
// Whether the argument would be taken as an option before the file names.
bool isOptionName(std::string_view argument);
void printBanner(std::FILE* stream);
bool isValidGoal(std::string_view goal);
// Ends the run when brave and cautious reasoning are both asked for, the
// goal is invalid, or no answer sets would be read to decide it. Leaves
// the goal as the reader prints atoms.
void checkReasoningOptions();
