#include "input/byte_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/output.h"

namespace {
constexpr std::size_t blockSize = 64 * 1024;
// A part is read in smaller blocks: several threads read parts at once,
// each with a buffer of its own, and a read costs little beside what
// reading a block's statements does. Measured: blocks of 16 KB with a
// worker for every 384 KB, 3 MB about 5% faster at a peak of 7.4-7.9 MB.
constexpr std::size_t partBlockSize = 16 * 1024;

// Reports the failure to read that errno tells; the input ends there.
[[gnu::cold]] void readFailure(const ByteSource& source, Outcome& failure) {
  writeErrLine("Could not read " + source.label + ": " + std::strerror(errno) + ". Aborting.");
  failure = Failure{2, "", Ending::AtOnce};
}

std::size_t readPart(ByteSource& source, char* at, std::size_t room, Outcome& failure) {
  if (source.offset >= source.end) {
    source.fd = -1;
    return 0;
  }
  const uint64_t left = source.end - source.offset;
  const std::size_t wanted = left < room ? static_cast<std::size_t>(left) : room;
  while (true) {
    ssize_t got = pread(source.fd, at, wanted, static_cast<off_t>(source.offset));
    if (got > 0) {
      source.offset += static_cast<uint64_t>(got);
      return static_cast<std::size_t>(got);
    }
    if (got < 0 && errno == EINTR) continue;
    source.fd = -1;
    if (source.readAhead) {
      // Unreadable, or shorter than when it was split: reading in order
      // finds out what the input really holds.
      source.unread = true;
    } else if (got < 0) {
      readFailure(source, failure);
    }
    return 0;
  }
}
}  // namespace

ByteSource streamSource(int fd, std::string_view label) {
  ByteSource source;
  source.fd = fd;
  source.label = label;
  return source;
}

ByteSource partSource(int fd, uint64_t start, uint64_t end, bool readAhead, std::string_view label) {
  ByteSource source = streamSource(fd, label);
  source.part = true;
  source.readAhead = readAhead;
  source.offset = start;
  source.end = end;
  return source;
}

std::size_t blockBytes(const ByteSource& source) { return source.part ? partBlockSize : blockSize; }

std::size_t readBytes(ByteSource& source, char* at, std::size_t room, Outcome& failure) {
  if (source.fd < 0) return 0;
  if (source.part) return readPart(source, at, room, failure);
  while (true) {
    ssize_t got = read(source.fd, at, room);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0) {
      source.fd = -1;
      return 0;
    }
    if (errno == EINTR) continue;
    source.fd = -1;
    readFailure(source, failure);
    return 0;
  }
}
