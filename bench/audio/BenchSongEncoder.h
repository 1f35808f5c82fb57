#pragma once
// A song for the audio benchmarks: `seconds` of chords and noise bursts, enough going on that
// the encoder spends bits everywhere, encoded as our songs are (VBR quality 4, LAME header).
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodeBenchSong(int seconds);
