// Any bytes read as a replay file (a damaged or hand-made file in the data folder, or one
// passed to --replay) give a replay or a reason, never a crash, a hang or a huge allocation;
// and a replay that is read back writes out to the same replay again.
//
// The first byte picks the path: odd, the bytes are a whole file; even, they are a payload
// sealed with a good checksum first, so the fuzzer reaches the payload's parser too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const ReplayFile::Decoded decoded =
      (data[0] & 1) ? ReplayFile::Decode(bytes) : ReplayFile::Decode(ReplayFile::Seal(bytes));
  if (!decoded.replay) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  if (!decoded.error.empty()) std::abort();
  const ReplayFile::Decoded again = ReplayFile::Decode(ReplayFile::Encode(*decoded.replay));
  if (!again.replay || !(*again.replay == *decoded.replay)) std::abort();
  return 0;
}
