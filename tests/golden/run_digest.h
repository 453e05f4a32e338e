#pragma once
// What a golden record keeps of one run's output: the text with everything
// that changes from run to run or build to build replaced by placeholders,
// and a 64-bit checksum of it.
#include <cstdint>
#include <string>

struct RunPlaces {
  std::string workDir;   // the run's working directory: "@WORK@"
  std::string tmpDir;    // its TMPDIR: "@TMPDIR@"
  std::string buildDir;  // the build directory: "@BUILD@"
};

// Replaces the banner line with "@BANNER@", the three directories with their
// placeholders and every temporary name "tempXXXXXX" (under /tmp, under the
// run's TMPDIR or relative) with "@TEMP@".
std::string normaliseOutput(const std::string& text, const RunPlaces& places);

// 64-bit FNV-1a.
std::uint64_t checksum(const std::string& text);

// As 16 lower-case hexadecimal digits.
std::string checksumText(std::uint64_t value);
