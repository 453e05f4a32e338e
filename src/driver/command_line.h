#pragma once
// The option scan, the banner and the usage texts, all from one table of the
// options (option_table.h).
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/options.h"

// Fills options from the arguments before the file names and returns the
// index of the first file argument. Ends the process for -help, -h,
// --help, --version and unknown options.
int parseCommandLine(int argc, char** argv, Options& options);
// Whether the argument would be taken as an option before the file names.
bool isOptionName(std::string_view argument);
// The banner line and an empty line.
std::string bannerText();
void printBanner(std::FILE* stream);
