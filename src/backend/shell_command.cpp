#include "backend/shell_command.h"

#include "base/child_process.h"
#include "base/line_source.h"

CommandEnd runCommand(const std::string& command, const std::function<bool(std::string_view line)>& onLine,
                      void (*onIdle)()) {
  ChildLaunch launch;
  launch.program = "/bin/sh";
  launch.arguments = {"sh", "-c", command};
  launch.ownGroup = true;
  Child child;
  CommandEnd end;
  if (startChild(launch, child) != 0) return end;
  end.started = true;
  {
    LineSource source;
    source.fd = child.output;
    std::string_view line;
    while (nextLine(source, line, onIdle)) {
      if (!onLine(line)) {
        end.stopped = true;
        break;
      }
    }
  }
  if (end.stopped) endChild(child);
  end.status = shellStatus(waitForChild(child));
  return end;
}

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

std::string firstOutputLine(const std::string& command) {
  std::string first;
  bool seen = false;
  // Read to the end, so the command is not ended by a broken pipe.
  CommandEnd end = runCommand(command, [&](std::string_view line) {
    if (!seen) first = line.substr(0, line.find('\n'));
    seen = true;
    return true;
  });
  return end.started && end.status == 0 ? first : std::string();
}
