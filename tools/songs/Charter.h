#pragma once
// Derives the beat maps of a song from its own arrangement: the onsets of the lead and
// counter melodies and of kick and snare are the candidates; each difficulty keeps as many as
// its density for the section allows, strongest first, never two closer than its smallest gap
// and none before the balls' travel time. All five difficulties go into one chart MIDI file
// (a tempo track and a chart track), each in its band of note numbers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/Arrangement.h"

namespace songs {

inline constexpr int kDifficultyCount = 5;
inline constexpr std::array<uint8_t, kDifficultyCount> kBandLow{60, 72, 84, 96, 120};
inline constexpr std::array<uint8_t, kDifficultyCount> kBandHigh{64, 76, 88, 102, 124};
inline constexpr std::array<const char*, kDifficultyCount> kDifficultyNames{"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};
inline constexpr int kEasy = 1;
// A ball leaves this long before its note; earlier notes could never be thrown.
inline constexpr double kTravelSeconds = 1.54;
// Notes shorter than this many ticks are read as short notes, longer ones as held notes.
inline constexpr uint32_t kHeldNoteTicks = 86;

struct ChartNote {
  uint32_t tick = 0;
  uint32_t length = 0;
  uint8_t key = 0;
};

struct Chart {
  std::array<std::vector<ChartNote>, kDifficultyCount> bands;  // each in start order
};

struct DifficultyRule {
  double minGapSeconds;
  std::array<double, 4> notesPerSecond;  // by section energy 0..3
};
[[nodiscard]] const DifficultyRule& RuleOf(int difficulty);

// A note's time as the game computes it: the tick count times the seconds per tick, both
// as 32-bit floats, from the file's first tempo.
[[nodiscard]] float GameSeconds(uint64_t tick, uint32_t microsPerQuarter);

class Charter {
 public:
  [[nodiscard]] static Chart Make(const Arrangement& song);
  [[nodiscard]] static std::vector<uint8_t> WriteMidi(const Chart& chart, const Arrangement& song, const std::string& title);
  // Every broken rule as a line of text; empty when the chart is sound.
  [[nodiscard]] static std::vector<std::string> CheckRules(const Chart& chart, const Arrangement& song);
};

}  // namespace songs
