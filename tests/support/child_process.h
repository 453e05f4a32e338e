#pragma once
// Starting a program in a child process with its own working directory,
// environment and standard streams, waiting for it and reading back what it
// left: used by every test and benchmark that runs a program. Everything the
// child needs is prepared before fork, so the child calls only
// async-signal-safe functions and tests that launch from several threads at
// once can use it too.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

// Where one standard stream of the child goes: a descriptor of this process
// when descriptor is set, else the file at path (read for input; created or
// truncated for output; a relative path starts at the child's directory),
// else the stream this process has.
struct ChildStream {
  std::filesystem::path path;
  int descriptor = -1;
};

// One variable set to value, or removed when there is no value (an empty
// string sets it empty).
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value{};
};

struct ChildProcess {
  std::vector<std::string> arguments{};  // arguments[0] is the program's path
  bool searchPath = false;               // a program named without a "/" is looked for on PATH
  std::filesystem::path directory{};     // empty: this process's
  bool inheritEnvironment = true;        // false: only the changes below
  std::vector<EnvironmentChange> environment{};
  ChildStream standardInput{"/dev/null"};  // unless told otherwise, nothing to read
  ChildStream standardOutput{};
  ChildStream standardError{};
  void (*beforeExec)() = nullptr;  // runs in the child; async-signal-safe calls only (setrlimit, alarm)
};

// How a child ended, the way a shell reports it.
struct ChildExit {
  int status = -1;  // the exit status, or 128 plus the signal's number; -1 when it could not be waited for
  bool bySignal = false;
};

// Points target at stream in the child; false when the file cannot be opened.
inline bool redirectChildStream(const ChildStream& stream, int target, int flags) {
  int fd = stream.descriptor;
  if (fd < 0) {
    if (stream.path.empty()) return true;
    fd = open(stream.path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) return false;
  }
  return dup2(fd, target) == target;
}

// The first executable file of that name in a directory of PATH, as the
// shell finds it; the name itself when there is none.
inline std::string programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (name.find('/') != std::string::npos || path == nullptr) return name;
  std::string_view entries = path;
  while (true) {
    std::size_t colon = entries.find(':');
    std::string_view entry = entries.substr(0, colon);
    std::string candidate = (entry.empty() ? std::string(".") : std::string(entry)) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return name;
    entries.remove_prefix(colon + 1);
  }
}

// The child's process id, or -1 when fork fails. The child ends with 125
// when it cannot be set up and with 126 when the program cannot be run.
inline pid_t startChild(const ChildProcess& process) {
  std::vector<std::string> arguments = process.arguments;
  if (arguments.empty()) return -1;
  const std::string program = process.searchPath ? programOnPath(arguments[0]) : arguments[0];
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  const auto changed = [&](std::string_view entry) {
    for (const auto& change : process.environment) {
      if (entry.starts_with(change.name + "=")) return true;
    }
    return false;
  };
  if (process.inheritEnvironment) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!changed(*entry)) environment.push_back(*entry);
    }
  }
  for (const auto& change : process.environment) {
    if (change.value) environment.push_back(change.name + "=" + *change.value);
  }
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    if (!process.directory.empty() && chdir(process.directory.c_str()) != 0) _exit(125);
    if (!redirectChildStream(process.standardInput, STDIN_FILENO, O_RDONLY) ||
        !redirectChildStream(process.standardOutput, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC) ||
        !redirectChildStream(process.standardError, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC)) {
      _exit(125);
    }
    if (process.beforeExec != nullptr) process.beforeExec();
    execve(program.c_str(), argv.data(), envp.data());
    _exit(126);
  }
  return child;
}

inline ChildExit exitOf(int status) {
  ChildExit end;
  end.bySignal = WIFSIGNALED(status);
  end.status = end.bySignal ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return end;
}

// Waits for child to end; usage, when given, gets what it used.
inline ChildExit waitForChild(pid_t child, struct rusage* usage = nullptr) {
  int status = 0;
  if (child <= 0 || wait4(child, &status, 0, usage) != child) return ChildExit{};
  return exitOf(status);
}

// How child ended, once it has, without waiting for it.
inline std::optional<ChildExit> childEnded(pid_t child, struct rusage* usage = nullptr) {
  int status = 0;
  pid_t waited = child <= 0 ? -1 : wait4(child, &status, WNOHANG, usage);
  if (waited == 0) return std::nullopt;
  if (waited != child) return ChildExit{};
  return exitOf(status);
}

// Runs process to its end with its standard output read into output
// through a pipe.
inline ChildExit runChild(ChildProcess process, std::string& output) {
  output.clear();
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return ChildExit{};
  process.standardOutput = ChildStream{{}, ends[1]};
  pid_t child = startChild(process);
  close(ends[1]);
  char buffer[65536];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
  close(ends[0]);
  return waitForChild(child);
}

// The whole content of the file at path; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return text;
}

// The first line of the file at path, without its newline.
inline std::string firstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Whether process pid has ended: it no longer exists or is a zombie that
// its parent has not waited for yet.
inline bool processGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Whether process pid ends within about two seconds.
inline bool goneSoon(pid_t pid) {
  for (int i = 0; i < 100 && !processGone(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return processGone(pid);
}

// The process id that a child writes to the file at path, waited for up to
// twenty seconds; 0 when none came.
inline pid_t awaitProcessId(const std::filesystem::path& path) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pid_t pid = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream file(path);
    if (file >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}
