#pragma once
// A deterministic multi-track song of about `targetBytes` of MIDI for the content benchmarks:
// a tempo track and note tracks in every difficulty band, with running status, velocity-0
// note-offs, controllers and program changes, as the content builder writes them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench_content {

std::vector<std::uint8_t> MakeBenchSong(size_t targetBytes, std::uint32_t seed = 1337);

}  // namespace bench_content
