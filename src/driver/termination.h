#pragma once
// The ways the process ends. Files registered as temporary are removed on
// every one of them.
#include <string>
#include <string_view>

// Honours -wait, then ends the process with status.
[[noreturn]] void terminateRun(int status);
// Writes the internal-error message and ends with status 99, without -wait.
[[noreturn]] void reportInternalError(std::string_view text);
// Ends at once with status, without -wait.
[[noreturn]] void exitProcess(int status);

// Temporary files that this run created and must not leave behind.
void registerTemporaryFile(const std::string& path);
void removeTemporaryFile(const std::string& path);
