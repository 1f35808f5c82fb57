#include "engine/core/ProcessMemory.h"

#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

double PeakResidentMiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

void ReuseFreedMemory() {
#if defined(__GLIBC__)
  // Blocks up to 32 MiB (a 1080p frame is 8) come from the heap, which keeps up to 256 MiB
  // free at its top; a single arena lets the main thread reuse what workers free.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace engine
