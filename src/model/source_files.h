#pragma once
// The inputs in reading order, as the source positions of rules name them.
#include <cstdint>
#include <string>
#include <vector>

struct SourceFiles {
  std::vector<std::string> names;
  uint32_t current = 0;  // the input being read
};

// Adds an input's name and makes it the current one.
void startSourceFile(SourceFiles& files, std::string name);
const std::string& sourceFileName(const SourceFiles& files, uint32_t index);
