#pragma once
// How the run has its memory from the system and gives it back: which
// blocks are backed by huge pages, how the allocator's arenas keep what is
// freed while a file is read on several threads, and when what is freed
// goes back to the system. The layers ask here; none sets the allocator
// on its own.
#include <cstddef>
#include <cstdint>

// A block of several megabytes (huge_page_allocator.h) is aligned to a huge
// page and asked to be backed by huge pages. Below hugePagesFrom a block
// keeps to ordinary pages: it would waste more of a huge page than it saves.
// Measured with the tables moved to huge pages: 1 GB read 12.3 -> 10.1 s,
// 300 MB run 8.1 -> 6.9 s.
inline constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t hugePagesFrom = std::size_t{4} << 20;

// While parts of about partBytes are made and freed in the reading
// workers' own arenas: the arenas give back what is freed beyond about a
// part, blocks below 512 KB come from the arenas, and an arena grows by
// what is asked for, without a pad on top.
void keepFreedMemoryShort(uint64_t partBytes);
// Gives back to the system what the allocator keeps of what was freed: the
// freed blocks of a read file or a released model are many and small.
void giveBackFreedMemory();
