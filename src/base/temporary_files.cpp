/*
 * A file created under a name is entered at once in the slots that the exit and signal paths
 * unlink; one that gets no slot is unlinked again and counts as a failure.
 */
#include "base/temporary_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/termination.h"

std::string temporaryDirectory() {
  const char* fromEnvironment = std::getenv("TMPDIR");
  std::string directory = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

namespace {
std::string createIn(const std::string& directory, std::string_view prefix, std::string_view suffix) {
  // The root directory keeps its slash, so a second one is not added.
  std::string path = directory + (directory == "/" ? "" : "/");
  path += prefix;
  path += "XXXXXX";
  path += suffix;
  int fd = mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) return {};
  close(fd);
  if (!registerTemporaryFile(path)) {
    unlink(path.c_str());
    // Set last, as a full slot table sets no errno and the calls before may change it.
    errno = EMFILE;
    return {};
  }
  return path;
}
}  // namespace

std::string createTemporaryFile(std::string_view prefix, std::string_view suffix) {
  return createIn(temporaryDirectory(), prefix, suffix);
}

int createUnnamedTemporaryFile() {
  const std::string directory = temporaryDirectory();
  int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, removed at once.
  std::string path = directory + (directory == "/" ? "" : "/") + "tempXXXXXX.spool";
  // 6 is the length of ".spool", which mkostemps leaves as it is.
  fd = mkostemps(path.data(), 6, O_CLOEXEC);
  if (fd < 0) return -1;
  if (!registerTemporaryFile(path)) {
    unlink(path.c_str());
    close(fd);
    return -1;
  }
  // Frees the slot too; the data stays usable through fd until that is closed.
  removeTemporaryFile(path);
  return fd;
}

int createNamedTemporaryFile(const std::string& path) {
  // With O_EXCL an existing file fails here, before it could be registered and later removed.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0 && !registerTemporaryFile(path)) {
    close(fd);
    unlink(path.c_str());
    return -1;
  }
  return fd;
}
