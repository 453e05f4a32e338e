#include "base/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/line_source.h"
#include "base/memory_limit.h"
#include "base/termination.h"

namespace {
void closeBoth(int ends[2]) {
  close(ends[0]);
  close(ends[1]);
}

// The errno that the child sent after a failed exec; 0 when the pipe closed
// on a successful one.
int execFailure(int readEnd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(readEnd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(readEnd);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}
}  // namespace

int startChild(const ChildLaunch& launch, Child& child) {
  // Everything the child needs is made before fork: the child calls
  // async-signal-safe functions only.
  std::vector<std::string> words = launch.arguments;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Every descriptor is close-on-exec, so no child inherits another's pipes.
  int output[2], failure[2];
  if (pipe2(output, O_CLOEXEC) != 0) return errno;
  if (pipe2(failure, O_CLOEXEC) != 0) {
    int error = errno;
    closeBoth(output);
    return error;
  }
  // What this process wrote comes before anything the child writes.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    int error = errno;
    closeBoth(output);
    closeBoth(failure);
    return error;
  }
  if (pid == 0) {
    // A group of its own, so that ending the run ends the whole program.
    if (launch.ownGroup) setpgid(0, 0);
    restoreAddressSpaceLimit();
    if (launch.standardInput >= 0) dup2(launch.standardInput, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    if (launch.standardError >= 0) dup2(launch.standardError, STDERR_FILENO);
    execvp(launch.program.c_str(), argv.data());
    int error = errno;
    ssize_t ignored = write(failure[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  // Set on both sides, so the group exists whichever runs first.
  if (launch.ownGroup) {
    setpgid(pid, pid);
    registerChildProcess(pid);
  }
  close(output[1]);
  close(failure[1]);
  child = Child{pid, output[0], launch.ownGroup};
  if (int error = execFailure(failure[0])) {
    waitForChild(child);
    return error;
  }
  return 0;
}

void endChild(const Child& child) { kill(child.ownGroup ? -child.pid : child.pid, SIGTERM); }

ChildEnd waitForChild(Child& child) {
  if (child.output >= 0) close(child.output);
  child.output = -1;
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (child.ownGroup) forgetChildProcess(child.pid);
  ChildEnd end;
  if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  } else {
    end.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : status;
  }
  return end;
}

std::string firstOutputLine(ChildLaunch launch) {
  int discarded = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (discarded < 0) return {};
  launch.standardError = discarded;
  Child child;
  int error = startChild(launch, child);
  close(discarded);
  if (error != 0) return {};
  std::string first;
  bool seen = false;
  // Read to the end, so the program is not ended by a broken pipe.
  LineSource source;
  source.fd = child.output;
  for (std::string_view line; nextLine(source, line, nullptr);) {
    if (!seen) first = line.substr(0, line.find('\n'));
    seen = true;
  }
  ChildEnd end = waitForChild(child);
  return end.signal == 0 && end.exitStatus == 0 ? first : std::string();
}
