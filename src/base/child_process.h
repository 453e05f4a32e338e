#pragma once
// The one launcher of other programs, for evo's evaluation program and the
// bundled solvers' clingo: the child's standard output comes back on a pipe,
// and how it ended is told the way a shell tells it.
#include <string>
#include <vector>

struct ChildLaunch {
  std::string program;                 // looked up on PATH when it holds no "/"
  std::vector<std::string> arguments;  // as the program gets them, its own name first
  int standardInput = -1;              // a descriptor for the child's standard input; -1: this process's
  int standardError = -1;              // likewise for its standard error
  // The child leads a process group of its own, which is ended as a whole
  // when the run ends by a signal or stops reading early.
  bool ownGroup = false;
};

struct Child {
  int pid = -1;
  int output = -1;  // the read end of the child's standard output
  bool ownGroup = false;
};

struct ChildEnd {
  int exitStatus = 0;  // when it exited
  int signal = 0;      // the signal that ended it; 0 when it exited
};

// As a shell reports it: the exit status, or 128 plus the signal's number.
inline int shellStatus(const ChildEnd& end) { return end.signal != 0 ? 128 + end.signal : end.exitStatus; }

// Starts the program; 0 when it runs, else the errno of what failed (making
// the pipes, forking, or running the program).
int startChild(const ChildLaunch& launch, Child& child);
// Ends the child's process group early (the child alone when it has none).
void endChild(const Child& child);
// Closes the child's output and waits for it to end.
ChildEnd waitForChild(Child& child);

// The first line that the program writes to standard output, without its
// line end; empty when it cannot run or does not exit with status 0. Its
// standard error is discarded.
std::string firstOutputLine(ChildLaunch launch);
