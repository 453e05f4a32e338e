/*
 * Runs a command through the shell, feeding its output to a callback, and quotes text for use in
 * such commands.
 */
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
  // Must come before the wait, which would otherwise last until the command ended by itself. A
  // shell ended by this SIGTERM gives status 143 (128 + 15).
  if (end.stopped) endChild(child);
  end.status = shellStatus(waitForChild(child));
  return end;
}

// Closes the quotes around each single quote: it's becomes 'it'\''s', and empty text becomes ''.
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
