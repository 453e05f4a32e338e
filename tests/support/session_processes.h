#pragma once
// Finding what a run left running. A run started in a session of its own
// (setsid before exec) leaves no process of that session behind when it
// ends cleanly, whatever process groups it made inside.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The processes of session sid that still run (zombies do not count).
inline std::vector<pid_t> sessionProcesses(pid_t sid) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string text;
    if (!std::getline(stat, text)) continue;
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0, group = 0, session = 0;
    std::istringstream fields(text.substr(close + 1));
    if (fields >> state >> parent >> group >> session && session == sid && state != 'Z') {
      found.push_back(static_cast<pid_t>(pid));
    }
  }
  closedir(proc);
  return found;
}

// Waits up to about two seconds for session sid to empty; what is left then
// is killed, and returned so that the test can report it.
inline std::vector<pid_t> leftInSession(pid_t sid) {
  std::vector<pid_t> left = sessionProcesses(sid);
  for (int i = 0; i < 100 && !left.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    left = sessionProcesses(sid);
  }
  for (pid_t pid : left) kill(pid, SIGKILL);
  return left;
}
