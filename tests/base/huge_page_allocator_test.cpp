#include "base/huge_page_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
using Table = std::vector<uint32_t, HugePageAllocator<uint32_t>>;

// A table keeps its entries as it grows from ordinary blocks into huge
// ones and back (the sizes on both sides of the 4 MB line); a huge block
// starts on a 2 MB line.
TEST(HugePageAllocator, KeepsEntriesAcrossTheSizeLine) {
  Table table;
  for (std::size_t size : {std::size_t{1000}, std::size_t{1} << 20, (std::size_t{3} << 20) / 2, std::size_t{100}}) {
    const std::size_t before = table.size();
    table.resize(size);
    for (std::size_t at = before; at < size; ++at) table[at] = static_cast<uint32_t>(at * 7);
    table.shrink_to_fit();
    for (std::size_t at = 0; at < size; at += 997) ASSERT_EQ(table[at], at * 7) << size;
    if (size * sizeof(uint32_t) >= (std::size_t{4} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.data()) % (std::size_t{2} << 20), 0u);
    }
  }
  Table copy = table;
  EXPECT_EQ(copy, table);
}
}  // namespace
