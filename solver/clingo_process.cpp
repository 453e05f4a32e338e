#include "solver/clingo_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "base/temporary_files.h"
#include "base/write_all.h"

namespace {
// An owner-only file with no name, so nothing can be left behind.
int unnamedFile() {
  const std::string directory = temporaryDirectory();
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = directory + "/evo-solver-XXXXXX";
  fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) unlink(pattern.c_str());
  return fd;
}

}  // namespace

bool startClingo(ClingoProcess& process, const std::string& clingo, const std::vector<std::string>& arguments,
                 const std::string& program) {
  int input[2], output[2], failure[2];
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0 || pipe2(failure, O_CLOEXEC) != 0) return false;
  process.errors = unnamedFile();
  if (process.errors < 0) return false;

  std::vector<std::string> words{clingo};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  process.pid = fork();
  if (process.pid < 0) return false;
  if (process.pid == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    dup2(process.errors, 2);
    execvp(argv[0], argv.data());
    int error = errno;
    ssize_t ignored = write(failure[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  close(failure[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(failure[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(failure[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    close(input[1]);
    close(output[0]);
    waitpid(process.pid, nullptr, 0);
    errno = error;
    return false;
  }
  signal(SIGPIPE, SIG_IGN);
  // When clingo stops reading early, its status tells why.
  writeAll(input[1], program);
  close(input[1]);
  process.output = fdopen(output[0], "r");
  return process.output != nullptr;
}

int finishClingo(ClingoProcess& process) {
  if (process.output) std::fclose(process.output);
  process.output = nullptr;
  int status = 0;
  while (waitpid(process.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string clingoErrors(const ClingoProcess& process) {
  std::string text;
  char block[4096];
  lseek(process.errors, 0, SEEK_SET);
  ssize_t got;
  while ((got = read(process.errors, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
  return text;
}

std::string clingoVersion(const std::string& clingo) {
  ClingoProcess process;
  if (!startClingo(process, clingo, {"--version"}, "")) return {};
  char* buffer = nullptr;
  std::size_t capacity = 0;
  ssize_t length = getline(&buffer, &capacity, process.output);
  std::string line = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
  free(buffer);
  while (std::fgetc(process.output) != EOF) {
  }
  int status = finishClingo(process);
  close(process.errors);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? line : std::string();
}
