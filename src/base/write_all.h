#pragma once
// Writing a whole text to a file descriptor. Safe in a signal handler: the
// clean-up paths of the progress line and the JSON document use it there.
#include <cstddef>
#include <string_view>

// Writes until all of text is out, going on after an interrupted write;
// false when the descriptor takes no more.
bool writeAll(int fd, const char* text, std::size_t length);

inline bool writeAll(int fd, std::string_view text) { return writeAll(fd, text.data(), text.size()); }

// The same to a pipe whose reader (a child) may be gone: false then, and
// the broken pipe's signal, which ends the run elsewhere, is taken here.
bool writeAllToReader(int fd, std::string_view text);
