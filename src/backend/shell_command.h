#pragma once
// Running a shell command and reading its standard output line by line.
#include <functional>
#include <string>
#include <string_view>

struct CommandEnd {
  bool started = false;  // false: the shell could not be started
  int status = 0;        // its exit status, or 128 plus the signal that ended it
  bool stopped = false;  // onLine asked to stop; the command's process group was ended
};

// Runs "/bin/sh -c command" in a process group of its own and hands each line
// of its output (with its line end, the last one may lack it) to onLine
// until it returns false. While the command is silent, onIdle (when given)
// is called about every 100 ms.
CommandEnd runCommand(const std::string& command, const std::function<bool(std::string_view line)>& onLine,
                      void (*onIdle)() = nullptr);

// Any text as one shell word.
std::string shellQuoted(const std::string& text);
