#pragma once
// The text lengths of a group's elements, in order, as numbers of seven bits
// a byte (low bits first, the top bit set on all bytes but the last): a rule
// of fewer than 128 bytes costs one byte instead of four. The bytes fill
// blocks that never move, so growing copies nothing and never holds the list
// twice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

inline constexpr std::size_t lengthBlockSize = std::size_t{32} << 10;

// Moving leaves an empty list behind, ready to take lengths again.
struct ElementLengths {
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  std::size_t used = lengthBlockSize;  // bytes in the last block: full while there is none
  std::size_t count = 0;               // elements

  ElementLengths() = default;
  ElementLengths(ElementLengths&& other) noexcept
      : blocks(std::move(other.blocks)),
        used(std::exchange(other.used, lengthBlockSize)),
        count(std::exchange(other.count, 0)) {
    other.blocks.clear();
  }
  ElementLengths& operator=(ElementLengths&& other) noexcept {
    if (this == &other) return *this;
    blocks = std::move(other.blocks);
    other.blocks.clear();
    used = std::exchange(other.used, lengthBlockSize);
    count = std::exchange(other.count, 0);
    return *this;
  }
};

void appendLongLength(ElementLengths& lengths, std::size_t length);

// Inline for the one byte of most elements, written once each.
inline void appendLength(ElementLengths& lengths, std::size_t length) {
  if (length >= 0x80 || lengths.used == lengthBlockSize) {
    appendLongLength(lengths, length);
    return;
  }
  lengths.blocks.back()[lengths.used++] = static_cast<uint8_t>(length);
  ++lengths.count;
}

// Reads the lengths from the first on.
struct LengthReader {
  const ElementLengths* lengths = nullptr;
  std::size_t block = 0;
  std::size_t offset = 0;
};

LengthReader readLengths(const ElementLengths& lengths);
// The next length; only as many times as there are lengths.
std::size_t nextLength(LengthReader& reader);
