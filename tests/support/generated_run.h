#pragma once
// One seeded evo run: the input files, what standard input holds and the
// command line. The same seed gives the same run on every machine (the
// generator uses its own random numbers, no library distributions).
#include <cstdint>
#include <string>
#include <vector>

struct InputFile {
  std::string name;
  std::string text;
};

struct GeneratedRun {
  std::uint64_t seed = 0;
  std::vector<InputFile> files;  // written into the run's working directory
  bool feedsStandardInput = false;
  std::string standardInput;  // fed when feedsStandardInput, else /dev/null
  // Arguments after the program name; "@BUILD@" stands for the build directory.
  std::vector<std::string> arguments;
};

GeneratedRun generateRun(std::uint64_t seed);

// The arguments as one line of shell words, quoted where needed.
std::string argumentLine(const std::vector<std::string>& arguments);
