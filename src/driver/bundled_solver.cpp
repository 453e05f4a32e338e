/*
 * Decides whether the evaluator word names one of the two bundled solvers. namesBundledSolver
 * turns down words the shell might change, resolves the rest to a file as the shell would, and
 * compares that file's device and inode with those bundledSolver finds; whatever cannot be
 * resolved gives false. bundledSolverBeside only builds a path and does not look at the disk.
 */
#include "driver/bundled_solver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
struct FileIdentity {
  dev_t device;
  ino_t inode;
};

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a solver has the solver's own identity. Directories
  // and devices have none here.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

// Characters the shell takes literally anywhere in a word. Anything else
// (blanks, quotes, "$", "~", globs, redirections, ...) may make the shell run
// something other than the file this check would look at.
bool isPlainWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '.' || c == '_' || c == '-' || c == '+' || c == ',' || c == ':' || c == '@' || c == '%';
    if (!plain) return false;
  }
  return true;
}

// The first executable regular file named `name` in a directory of PATH, as
// the shell's command search finds it (an empty entry is the current
// directory).
std::optional<std::string> findOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view entries = path;
  // Takes the entry before the next colon, or the rest when there is none: "/usr/bin::/opt" tries
  // /usr/bin, then the current directory, then /opt.
  while (true) {
    std::size_t colon = entries.find(':');
    std::string_view entry = entries.substr(0, colon);
    std::string candidate = (entry.empty() ? std::string(".") : std::string(entry)) + "/" + std::string(name);
    if (identityOf(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    entries.remove_prefix(colon + 1);
  }
}

std::optional<std::string> ownDirectory() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the length it returns.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::nullopt;
  std::string exe(buffer, static_cast<std::size_t>(length));
  std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return exe.substr(0, slash);
}

std::optional<FileIdentity> bundledSolver(std::string_view name) {
  if (auto directory = ownDirectory()) {
    // A solver next to the running executable goes before one on PATH, which is searched only when
    // no regular file is found there.
    if (auto beside = identityOf(*directory + "/" + std::string(name))) return beside;
  }
  if (auto found = findOnPath(name)) return identityOf(*found);
  return std::nullopt;
}
}  // namespace

bool namesBundledSolver(std::string_view evaluatorPath) {
  if (!isPlainWord(evaluatorPath)) return false;
  std::optional<std::string> resolved;
  // A word with a slash is a path already, and the shell does not search PATH for it.
  if (evaluatorPath.find('/') != std::string_view::npos) {
    resolved = std::string(evaluatorPath);
  } else {
    resolved = findOnPath(evaluatorPath);
  }
  if (!resolved) return false;
  auto named = identityOf(*resolved);
  if (!named) return false;
  for (std::string_view solver : {"evo-tarn", "evo-brook"}) {
    auto bundled = bundledSolver(solver);
    // Inode numbers are unique only within one device, so both have to match.
    if (bundled && bundled->device == named->device && bundled->inode == named->inode) return true;
  }
  return false;
}

std::string bundledSolverBeside(std::string_view programName, bool brook) {
  std::size_t slash = programName.rfind('/');
  // Keeps the slash: "bin/evo" leads to "bin/evo-tarn", while a plain "evo" leads to "evo-tarn"
  // without a directory.
  std::string directory(slash == std::string_view::npos ? std::string_view() : programName.substr(0, slash + 1));
  return directory + (brook ? "evo-brook" : "evo-tarn");
}
