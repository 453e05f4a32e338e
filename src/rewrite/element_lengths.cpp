/*
 * Writes lengths into fixed-size blocks and reads them back in the same order. Writer and reader
 * both change blocks byte by byte, so one length may straddle two blocks.
 */
#include "rewrite/element_lengths.h"

namespace {
// A block is below malloc's threshold for mapping one of its own, so it
// reuses memory released before.
static_assert(lengthBlockSize < (std::size_t{128} << 10));

void appendByte(ElementLengths& lengths, uint8_t byte) {
  if (lengths.used == lengthBlockSize) {
    lengths.blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(lengthBlockSize));
    lengths.used = 0;
  }
  lengths.blocks.back()[lengths.used++] = byte;
}
}  // namespace

void appendLongLength(ElementLengths& lengths, std::size_t length) {
  while (length >= 0x80) {
    // The cast keeps the low eight bits: 300 is written as 0xAC, then 0x02.
    appendByte(lengths, static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  appendByte(lengths, static_cast<uint8_t>(length));
  ++lengths.count;
}

LengthReader readLengths(const ElementLengths& lengths) { return LengthReader{&lengths, 0, 0}; }

std::size_t nextLength(LengthReader& reader) {
  std::size_t length = 0;
  for (unsigned shift = 0;; shift += 7) {
    // Moves on only when another byte is wanted, so reading the last byte of a full final block
    // looks no further.
    if (reader.offset == lengthBlockSize) {
      ++reader.block;
      reader.offset = 0;
    }
    const uint8_t byte = reader.lengths->blocks[reader.block][reader.offset++];
    length |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return length;
  }
}
