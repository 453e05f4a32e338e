#include "base/memory_policy.h"

#include <malloc.h>

#include <algorithm>

// The arenas keep up to the trim threshold of what is freed at their top,
// a threshold that grows with the largest block freed: the memory the parts
// held would stay with the process for the rest of the run. A fixed
// threshold of about a part gives it back as it is freed (a smaller one
// would give back and take again what the next part needs). Fixing it also
// keeps the size from which a block is mapped on its own at its first
// 128 KB, so a part's index of its names would be mapped and unmapped for
// each part, and each unmapping stops every thread of the run for a moment:
// from 512 KB on, such an index comes from the arena and is used again
// (measured: 3 MB about 3% faster, 30 MB about 8%). Without the usual pad
// of 128 KB on top of each arena's growth, a small input's peak is about
// half a megabyte lower (the workers' pads, up to 128 KB each).
void keepFreedMemoryShort(uint64_t partBytes) {
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::max<uint64_t>(partBytes, 128 << 10)));
  mallopt(M_MMAP_THRESHOLD, 512 << 10);
  mallopt(M_TOP_PAD, 0);
}

void giveBackFreedMemory() { malloc_trim(0); }
