/*
 * Keeps the inputs' names in reading order, with the index of the current one, and turns an index
 * back into a name for rule references or messages.
 */
#include "model/source_files.h"

void startSourceFile(SourceFiles& files, std::string name) {
  files.names.push_back(std::move(name));
  files.current = static_cast<uint32_t>(files.names.size() - 1);
}

const std::string& sourceFileName(const SourceFiles& files, uint32_t index) {
  static const std::string unknown = "?";
  return index < files.names.size() ? files.names[index] : unknown;
}

void startStandardInput(SourceFiles& files) {
  startSourceFile(files, "stdin");
  files.standardInput = files.current;
}

const std::string& diagnosticFileName(const SourceFiles& files, uint32_t index) {
  static const std::string standardInput = "standard input";
  // While no standard input was started, the empty optional equals no index.
  return index == files.standardInput ? standardInput : sourceFileName(files, index);
}
