#include "backend/evaluator.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "backend/answer_reader.h"
#include "backend/line_source.h"
#include "base/memory_limit.h"
#include "base/output.h"
#include "base/progress.h"
#include "base/termination.h"
#include "model/model.h"

namespace {
struct ShellPipe {
  pid_t pid = -1;
  int output = -1;
};

// popen with mode "r", keeping the child's pid so an interrupted run can
// end it. Streams of outer calls are not inherited: every fd is close-on-exec.
bool openShellPipe(ShellPipe& shell, const std::string& command) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  std::fflush(stdout);
  std::fflush(stderr);
  shell.pid = fork();
  if (shell.pid < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (shell.pid == 0) {
    // A group of its own, so that ending the run ends the whole program.
    setpgid(0, 0);
    restoreAddressSpaceLimit();
    dup2(ends[1], STDOUT_FILENO);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(shell.pid, shell.pid);
  registerChildProcess(shell.pid);
  close(ends[1]);
  shell.output = ends[0];
  return true;
}

int closeShellPipe(ShellPipe& shell) {
  close(shell.output);
  int status = 0;
  while (waitpid(shell.pid, &status, 0) < 0 && errno == EINTR) {
  }
  forgetChildProcess(shell.pid);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

std::string withOptions(const std::string& path, const std::string& evaluatorOptions) {
  return evaluatorOptions.empty() ? path : path + " " + evaluatorOptions;
}
}  // namespace

namespace {
std::string shellQuotedFileName(const std::string& file) {
  return shellQuoted(!file.empty() && file[0] == '-' ? "./" + file : file);
}
}  // namespace

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

Outcome runEvaluator(const EvaluationSettings& settings, const std::string& path, const std::string& evaluatorOptions,
                     const std::string& file, bool& answerSeen, bool& result, std::string& witness, int& status,
                     const std::string& minimalityArgument) {
  status = 0;
  if (settings.type == EvaluatorType::Brook && !inputIsPropositional) {
    return Failure{1, "Sorry, BROOK cannot process first order programs! Aborting."};
  }
  if (settings.verbose) {
    std::string line = "Executing " + withOptions(path, evaluatorOptions);
    if (settings.keepProgramFile) line += " " + file;
    writeOutLine(line + " ...");
  }
  const bool testMode = answerSeen;
  answerSeen = false;

  std::string command = path + " " + evaluatorOptions + " ";
  if (!minimalityArgument.empty()) command += minimalityArgument + " ";
  command += shellQuotedFileName(file);
  ShellPipe shell;
  if (!openShellPipe(shell, command)) {
    if (!settings.keepProgramFile) removeTemporaryFile(file);
    return Failure{1, "Could not execute " + withOptions(path, evaluatorOptions) + " " + file + ". Aborting."};
  }

  LineSource source;
  source.fd = shell.output;
  std::string_view line;
  bool stopped = false;
  Outcome failure;
  while (nextLine(source, line, progressShown() ? tickProgress : nullptr)) {
    if (settings.type == EvaluatorType::Unknown) {
      writeOut(line);
    } else if (testMode) {
      if (line.starts_with("{")) answerSeen = true;
    } else {
      failure = readAnswerLine(settings, line, path, evaluatorOptions, file, result, witness);
      if (failure || answerReader.limitReached) {
        stopped = true;
        break;
      }
    }
  }
  source = LineSource{};
  // Enough answer sets were reported, or reading failed: the solver's
  // whole group is ended; after enough answer sets the run ends as if the
  // solver had finished.
  if (stopped) kill(-shell.pid, SIGTERM);
  if (!settings.keepProgramFile) removeTemporaryFile(file);
  status = closeShellPipe(shell);
  if (stopped) {
    status = 0;
    return failure;
  }
  // Output cut short inside an answer set is a failure, not an answer.
  if (!testMode && settings.type != EvaluatorType::Unknown && answerReader.insideAnswerSet) {
    writeErrLine("The output of " + path + " ended inside an answer set. Aborting.");
    if (status == 0) status = 1;
  }
  // The program's messages name a file that is gone and whose lines are
  // those of the rewritten program, not of the input.
  if (status != 0 && !settings.keepProgramFile) {
    writeErrLine(file + (testMode ? " was the test program of a candidate" : " was the rewritten program") +
                 ", removed now; -f=FILE keeps it.");
  }
  return std::nullopt;
}

std::string firstOutputLine(const std::string& command) {
  ShellPipe shell;
  if (!openShellPipe(shell, command)) return {};
  // Read to the end, so the command is not ended by a broken pipe.
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(shell.output, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (text.find('\n') == std::string::npos) text.append(buffer, static_cast<std::size_t>(got));
  }
  int status = closeShellPipe(shell);
  std::string line = text.substr(0, text.find('\n'));
  return status == 0 ? line : std::string();
}
