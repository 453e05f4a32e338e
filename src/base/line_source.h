#pragma once
// Reading a child's output line by line from a file descriptor, waking up
// at a fixed interval while it is silent, so a progress display can count
// the time.
#include <string>
#include <string_view>

struct LineSource {
  int fd = -1;
  std::string buffer;
  std::size_t lineStart = 0;  // where the next line begins in buffer
  std::size_t scanned = 0;    // buffer before this holds no line end after lineStart
  bool ended = false;
};

// The next line, with its line end when it has one (the last line may lack
// it). False at the end of the output or on a read error. While no data
// comes, onIdle (when given) is called about every 100 ms.
bool nextLine(LineSource& source, std::string_view& line, void (*onIdle)());
