#include "base/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "base/work_crew.h"

namespace {
// The sanitizers' shadow memory needs far more address space than the cap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif
#else
constexpr bool sanitizedBuild = false;
#endif

struct rlimit original {RLIM_INFINITY, RLIM_INFINITY};
bool limited = false;

// The memory the kernel says is available now (free and reclaimable), or
// the machine's memory when it does not say.
rlim_t availableMemory() {
  if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, info) != nullptr) {
      if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) break;
    }
    std::fclose(info);
    if (kilobytes > 0) return static_cast<rlim_t>(kilobytes) * 1024;
  }
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return RLIM_INFINITY;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(pageSize);
}

// Address space that is reserved but never touched, on top of the memory:
// each thread's allocator arena reserves 64 MB and its stack 8 MB. Measured:
// a run on twelve threads maps about 900 MB more than it touches at its
// peak (a 17 MB first-order input: 1.1 GB mapped, 220 MB resident).
rlim_t reservedRoom() { return (rlim_t{1} << 30) + rlim_t{defaultCrewSize()} * (rlim_t{128} << 20); }
}  // namespace

void limitAddressSpaceToMemory() {
  if (sanitizedBuild || getrlimit(RLIMIT_AS, &original) != 0) return;
  rlim_t memory = availableMemory();
  if (memory == RLIM_INFINITY) return;
  memory += reservedRoom();
  if (original.rlim_cur != RLIM_INFINITY && original.rlim_cur <= memory) return;
  struct rlimit capped = original;
  capped.rlim_cur = original.rlim_max == RLIM_INFINITY || memory < original.rlim_max ? memory : original.rlim_max;
  limited = setrlimit(RLIMIT_AS, &capped) == 0;
}

void restoreAddressSpaceLimit() {
  if (limited) setrlimit(RLIMIT_AS, &original);
}
