#include "driver/build_info.h"

#include <sstream>

#ifndef EVO_BUILD_TAG
#define EVO_BUILD_TAG "dev"
#endif
#ifndef EVO_COMPILER
#define EVO_COMPILER "unknown compiler"
#endif

const char* const buildTag = EVO_BUILD_TAG;
const char* const compilerIdentification = EVO_COMPILER;

std::string buildDate() {
  // __DATE__ pads a one-digit day with a blank; the banner separates the
  // three parts with single blanks.
  std::istringstream parts(__DATE__);
  std::string month, day, year;
  parts >> month >> day >> year;
  return month + " " + day + " " + year;
}
