#pragma once
// The difficulties of a song's beat map; each has its own band of MIDI note numbers.
#include <cstdint>

namespace Orbrook::Data {

enum class Difficulty : std::int32_t { SuperEasy = 0, Easy = 1, Normal = 2, Advanced = 3, SuperHard = 4, NUM_TYPE = 5 };

[[nodiscard]] const char* ToString(Difficulty difficulty);
// Parses a name ("Easy", case-insensitive) or a number 0..4; false for anything else.
[[nodiscard]] bool ParseDifficulty(const char* text, Difficulty& out);

}  // namespace Orbrook::Data
