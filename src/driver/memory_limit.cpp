/*
 * Caps the soft address-space limit at the machine's physical memory and can put the earlier
 * limits back; both functions share the saved limits and a flag that is set only once a cap took
 * effect.
 */
#include "driver/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
struct rlimit original {RLIM_INFINITY, RLIM_INFINITY};
bool limited = false;
}  // namespace

void limitAddressSpaceToMemory() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow memory needs far more address space than that.
  return;
#else
  if (getrlimit(RLIMIT_AS, &original) != 0) return;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return;
  rlim_t memory = static_cast<rlim_t>(pages) * static_cast<rlim_t>(pageSize);
  // A limit at or below memory stays, say 8 GB on a 16 GB machine, and restoring then does
  // nothing.
  if (original.rlim_cur != RLIM_INFINITY && original.rlim_cur <= memory) return;
  struct rlimit capped = original;
  capped.rlim_cur = original.rlim_max == RLIM_INFINITY || memory < original.rlim_max ? memory : original.rlim_max;
  limited = setrlimit(RLIMIT_AS, &capped) == 0;
#endif
}

void restoreAddressSpaceLimit() {
  if (limited) setrlimit(RLIMIT_AS, &original);
}
