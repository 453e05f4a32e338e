/*
 * Cuts the bytes of a descriptor into lines inside one buffer. nextLine looks for a line end from
 * scanned on and, when there is none, has readMore append up to 64 KiB before it looks again. The
 * view it hands out points into source.buffer, so it holds only until the next call, which may
 * shift or enlarge that buffer.
 */
#include "base/line_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr std::size_t readSize = 1 << 16;
constexpr int idleMilliseconds = 100;

// False when nothing more can be read.
bool readMore(LineSource& source, void (*onIdle)()) {
  // Consumed text is dropped only when it fills at least half of the buffer, which keeps the
  // moving cheap: of 100 bytes with lineStart at 60, the last 40 move to the front.
  if (source.lineStart > 0 && source.lineStart >= source.buffer.size() / 2) {
    source.buffer.erase(0, source.lineStart);
    source.scanned -= source.lineStart;
    source.lineStart = 0;
  }
  while (true) {
    if (onIdle != nullptr) {
      struct pollfd wait {source.fd, POLLIN, 0};
      int ready = poll(&wait, 1, idleMilliseconds);
      if (ready == 0) {
        onIdle();
        continue;
      }
      if (ready < 0 && errno == EINTR) continue;
    }
    std::size_t had = source.buffer.size();
    source.buffer.resize(had + readSize);
    ssize_t got = read(source.fd, source.buffer.data() + had, readSize);
    // Cuts the buffer back to the bytes that really came; after a failed or interrupted read it
    // has its old size again.
    source.buffer.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got > 0) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}
}  // namespace

bool nextLine(LineSource& source, std::string_view& line, void (*onIdle)()) {
  while (true) {
    std::size_t end = source.buffer.find('\n', source.scanned);
    if (end != std::string::npos) {
      line = std::string_view(source.buffer).substr(source.lineStart, end + 1 - source.lineStart);
      source.lineStart = end + 1;
      source.scanned = source.lineStart;
      return true;
    }
    // All of this has been searched, so the next find looks at new bytes only.
    source.scanned = source.buffer.size();
    if (!source.ended && !readMore(source, onIdle)) source.ended = true;
    if (source.ended) {
      if (source.lineStart >= source.buffer.size()) return false;
      line = std::string_view(source.buffer).substr(source.lineStart);
      source.lineStart = source.buffer.size();
      source.scanned = source.lineStart;
      return true;
    }
  }
}
