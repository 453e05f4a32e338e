#pragma once
// Where a lexer's bytes come from: an open stream read in order, or a part
// of a regular file read with pread, so that several threads read parts of
// one file at once (input_part.h). A text held in memory needs none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/failure.h"

struct ByteSource {
  int fd = -1;        // -1 once everything is read, or for no source
  std::string label;  // names the stream in the read-failure message
  // For a part of a file: bytes come from offset on up to end. A part read
  // ahead of the parts before it that could not be read to its end writes
  // nothing and sets unread instead: it is read again in order, which
  // reports the failure.
  bool part = false;
  bool readAhead = false;
  bool unread = false;
  uint64_t offset = 0;
  uint64_t end = 0;
};

ByteSource streamSource(int fd, std::string_view label);
ByteSource partSource(int fd, uint64_t start, uint64_t end, bool readAhead, std::string_view label);
// How many bytes a buffer reading from source grows by at a time.
std::size_t blockBytes(const ByteSource& source);
// Reads at most room bytes into at: how many were read, 0 at the end of
// the source. A failure to read is reported (its message written) in
// failure, and the source ends there.
std::size_t readBytes(ByteSource& source, char* at, std::size_t room, Outcome& failure);
