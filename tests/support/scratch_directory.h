#pragma once
// A test's own scratch directory: a working directory for the run it starts
// and a temporary directory that the run gets as TMPDIR, so the test looks
// only at files that it and its run created.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

struct ScratchDirectory {
  std::filesystem::path root;
  std::filesystem::path work;
  std::filesystem::path temporary;
};

// Made under the test's own TMPDIR (default /tmp); root is empty on failure.
inline ScratchDirectory makeScratchDirectory(const std::string& purpose) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/evo-" + purpose + "-XXXXXX";
  ScratchDirectory scratch;
  if (mkdtemp(pattern.data()) == nullptr) return scratch;
  scratch.root = pattern;
  scratch.work = scratch.root / "work";
  scratch.temporary = scratch.root / "tmp";
  std::filesystem::create_directory(scratch.work);
  std::filesystem::create_directory(scratch.temporary);
  return scratch;
}

// The names of the files below dir, relative to it.
inline std::set<std::string> filesBelow(const std::filesystem::path& dir) {
  std::set<std::string> names;
  if (!std::filesystem::exists(dir)) return names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_directory()) names.insert(entry.path().lexically_relative(dir).string());
  }
  return names;
}
