#include "engine/core/ProcessMemory.h"

#include <sys/resource.h>

namespace engine {

double PeakResidentMiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace engine
