#include "model/source_files.h"

SourceFiles sourceFiles;

void startSourceFile(std::string name) {
  sourceFiles.names.push_back(std::move(name));
  sourceFiles.current = static_cast<uint32_t>(sourceFiles.names.size() - 1);
}

const std::string& sourceFileName(uint32_t index) {
  static const std::string unknown = "?";
  return index < sourceFiles.names.size() ? sourceFiles.names[index] : unknown;
}
