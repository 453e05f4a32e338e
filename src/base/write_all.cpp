/*
 * Repeats write until the whole length is out; after a short write it goes on with the rest.
 */
#include "base/write_all.h"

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
