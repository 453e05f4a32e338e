/*
 * Ends the process with a given status after unlinking the files on a shared list. Both
 * terminateRun and reportInternalError finish in exitProcess, which empties that list before it
 * flushes the output streams and exits.
 */
#include "driver/termination.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/options.h"
#include "driver/output.h"

namespace {
std::vector<std::string> temporaryFiles;

void removeTemporaryFiles() {
  for (const auto& path : temporaryFiles) unlink(path.c_str());
  temporaryFiles.clear();
}
}  // namespace

void registerTemporaryFile(const std::string& path) { temporaryFiles.push_back(path); }

// The path is unlinked whether or not it was registered. One matching entry is dropped, so a path
// registered twice is unlinked again at exit.
void removeTemporaryFile(const std::string& path) {
  unlink(path.c_str());
  for (auto it = temporaryFiles.begin(); it != temporaryFiles.end(); ++it) {
    if (*it == path) {
      temporaryFiles.erase(it);
      break;
    }
  }
}

void exitProcess(int status) {
  removeTemporaryFiles();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

void terminateRun(int status) {
  if (options.waitForReturn) {
    writeOut("\n");
    char line[1024];
    if (std::fgets(line, sizeof line, stdin) == nullptr) line[0] = '\0';
  }
  exitProcess(status);
}

void reportInternalError(std::string_view text) {
  std::string message = "\nAn internal error occurred (";
  message += text;
  message += ").";
  writeErrLine(message);
  exitProcess(99);
}
