// emscripten's C library declares what its file system in memory lacks:
// copying between files in the kernel. Callers copy through memory then.
#include <errno.h>
#include <unistd.h>

extern "C" ssize_t copy_file_range(int, off_t*, int, off_t*, size_t, unsigned) {
  errno = ENOSYS;
  return -1;
}
