#pragma once
// What the operating system says about this process's memory.

namespace engine {

// The most resident memory the process has had so far, in MiB (0 when it cannot be read).
[[nodiscard]] double PeakResidentMiB();

}  // namespace engine
