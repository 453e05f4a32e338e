#pragma once
// The inputs in reading order, as the source positions of rules name them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SourceFiles {
  std::vector<std::string> names;
  uint32_t current = 0;  // the input being read
  // Standard input's index: rule references call it "stdin", messages
  // about the input "standard input".
  std::optional<uint32_t> standardInput;
};

// Adds an input's name and makes it the current one.
void startSourceFile(SourceFiles& files, std::string name);
// Adds standard input and makes it the current input.
void startStandardInput(SourceFiles& files);
const std::string& sourceFileName(const SourceFiles& files, uint32_t index);
// The input's name as messages about the input give it.
const std::string& diagnosticFileName(const SourceFiles& files, uint32_t index);
