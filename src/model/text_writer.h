#pragma once
// Appends the many small pieces of a rule's text to a string through a
// pointer into room made beforehand, so that a piece costs a copy rather
// than a growing string's checks. The string has its final length again
// when the writer ends; while it lives, nothing else appends to the string.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

class TextWriter {
 public:
  explicit TextWriter(std::string& text) : out(text) { makeRoom(0); }
  ~TextWriter() { out.resize(length()); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  [[gnu::always_inline]] void put(std::string_view piece) {
    if (piece.size() > static_cast<std::size_t>(end - at)) makeRoom(piece.size());
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  }
  [[gnu::always_inline]] void put(char c) {
    if (at == end) makeRoom(1);
    *at++ = c;
  }
  template <typename Number>
  void putNumber(Number value) {
    if (end - at < 24) makeRoom(24);
    at = std::to_chars(at, end, value).ptr;
  }
  // Of the whole string, what it had before the writer included.
  std::size_t length() const { return static_cast<std::size_t>(at - out.data()); }

 private:
  // Room for at least needed more bytes, and some to spare; seldom called,
  // so kept out of the pieces' way.
  [[gnu::noinline]] void makeRoom(std::size_t needed) {
    const std::size_t used = at == nullptr ? out.size() : length();
    out.resize(used + needed + 240);
    at = out.data() + used;
    end = out.data() + out.size();
  }

  std::string& out;
  char* at = nullptr;
  char* end = nullptr;
};
