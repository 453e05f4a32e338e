#pragma once
// An allocator for the large tables a run looks up at random (the name
// index, the facts of predicates, the update and rejection slots): a block
// of several megabytes is aligned to a huge page and asked to be backed by
// huge pages (base/memory_policy.h says from which size), so that a look-up
// into a table far larger than the processor's caches misses in memory
// only, not in the translation of its address as well. Smaller blocks, and
// systems without huge pages, get ordinary memory; failing to get memory
// goes the way of operator new.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "base/memory_policy.h"

namespace huge_page_detail {
// Failing to get memory is handled as operator new handles it: the new
// handler runs (and may end the run) until the memory comes.
inline void* allocate(std::size_t bytes) {
  if (bytes < hugePagesFrom) return ::operator new(bytes);
  const std::size_t rounded = (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
  for (;;) {
    if (void* block = std::aligned_alloc(hugePageBytes, rounded)) {
      madvise(block, rounded, MADV_HUGEPAGE);  // only advice: refused, the pages stay small
      return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

inline void deallocate(void* block, std::size_t bytes) {
  if (bytes < hugePagesFrom) {
    ::operator delete(block);
  } else {
    std::free(block);
  }
}
}  // namespace huge_page_detail

template <typename T>
struct HugePageAllocator {
  using value_type = T;

  HugePageAllocator() = default;
  template <typename U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(huge_page_detail::allocate(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { huge_page_detail::deallocate(block, count * sizeof(T)); }

  template <typename U>
  friend bool operator==(const HugePageAllocator&, const HugePageAllocator<U>&) noexcept {
    return true;
  }
};
