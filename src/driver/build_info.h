#pragma once
// What the banner says about this build.
#include <string>

extern const char* const buildTag;
extern const char* const compilerIdentification;
// The build date as "Mon D YYYY".
std::string buildDate();
