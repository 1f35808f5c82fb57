#pragma once
// What the operating system says about this process's memory.

namespace engine {

// The most resident memory the process has had so far, in MiB (0 when it cannot be read).
[[nodiscard]] double PeakResidentMiB();

// Asks the C library to keep memory that is freed for the allocations that follow, in one
// pool for every thread, instead of handing big blocks back to the system. A window-sized
// texture made from fresh pages costs milliseconds of page faults on the main thread (about
// half a millisecond per MiB on a virtual machine); made from the memory a picture worker has
// just freed, a fraction of that. Call before any thread starts.
void ReuseFreedMemory();

}  // namespace engine
