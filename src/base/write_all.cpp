/*
 * Repeats write(2) until the whole text is out, with SIGPIPE blocked in the calling thread when a
 * reader may be gone.
 */
#include "base/write_all.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

bool writeAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool writeAllToReader(int fd, std::string_view text) {
  sigset_t brokenPipe, before;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
  const bool written = writeAll(fd, text);
  if (!written) {
    // The zero timeout takes a pending SIGPIPE without waiting; left pending, it would arrive once
    // the old mask unblocks it.
    const timespec now{};
    sigtimedwait(&brokenPipe, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return written;
}
