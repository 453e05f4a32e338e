/*
 * Starts clingo with a pipe for its input and an unnamed file for its error messages, so that only
 * its output has to be read while it runs. A caller starts it, reads process.output, then waits
 * with finishClingo.
 */
#include "solver/clingo_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "base/temporary_files.h"
#include "base/write_all.h"

int startClingoReading(ClingoProcess& process, const std::string& clingo, const std::vector<std::string>& arguments,
                       int& input) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return errno;
  process.errors = createUnnamedTemporaryFile();
  if (process.errors < 0) {
    // Saved before the closes, which may change errno.
    int error = errno;
    process.noTemporaryFile = true;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return error;
  }
  // clingo stays in this process's group: whoever ends the group ends it too.
  ChildLaunch launch;
  launch.program = clingo;
  launch.arguments = {clingo};
  launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
  launch.standardInput = pipeEnds[0];
  launch.standardError = process.errors;
  int error = startChild(launch, process.child);
  // The child has its own copy; keeping this one open would hide from the writer that clingo has
  // stopped reading.
  close(pipeEnds[0]);
  if (error != 0) {
    close(pipeEnds[1]);
    return error;
  }
  process.output.fd = process.child.output;
  input = pipeEnds[1];
  return 0;
}

int startClingo(ClingoProcess& process, const std::string& clingo, const std::vector<std::string>& arguments,
                const std::string& program) {
  int input = -1;
  if (int error = startClingoReading(process, clingo, arguments, input)) return error;
  // When clingo stops reading early, its status tells why.
  writeAllToReader(input, program);
  // Gives clingo the end of its input; without it clingo would wait for more.
  close(input);
  return 0;
}


ChildEnd finishClingo(ClingoProcess& process) {
  process.output = LineSource{};
  return waitForChild(process.child);
}

std::string clingoErrors(const ClingoProcess& process) {
  std::string text;
  char block[4096];
  // The child wrote through the same file offset, so reading must start over from the beginning.
  lseek(process.errors, 0, SEEK_SET);
  ssize_t got;
  while ((got = read(process.errors, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
  return text;
}

std::string clingoVersion(const std::string& clingo) {
  ChildLaunch launch;
  launch.program = clingo;
  launch.arguments = {clingo, "--version"};
  return firstOutputLine(launch);
}
