#pragma once
// The text lengths of a group's elements, in order, as numbers of seven bits
// a byte (low bits first, the top bit set on all bytes but the last): a rule
// of fewer than 128 bytes costs one byte instead of four. The bytes fill
// blocks that never move, so growing copies nothing and never holds the list
// twice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ElementLengths {
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  std::size_t used = 0;   // bytes in the last block
  std::size_t count = 0;  // elements
};

void appendLength(ElementLengths& lengths, std::size_t length);

// Reads the lengths from the first on.
struct LengthReader {
  const ElementLengths* lengths = nullptr;
  std::size_t block = 0;
  std::size_t offset = 0;
};

LengthReader readLengths(const ElementLengths& lengths);
// The next length; only as many times as there are lengths.
std::size_t nextLength(LengthReader& reader);
