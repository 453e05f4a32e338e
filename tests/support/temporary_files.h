#pragma once
// The temporary program files in /tmp, to check that a run left none.
#include <filesystem>
#include <set>
#include <string>

inline std::set<std::string> temporaryProgramFiles() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("temp") && name.find(".evo") != std::string::npos) names.insert(name);
  }
  return names;
}
