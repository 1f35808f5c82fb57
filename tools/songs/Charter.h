#pragma once
// Derives the beat maps of a song from its own arrangement and its audio. The candidates are
// the onsets of the lead and counter melodies, the drums, the bass and the chord hits, each
// with the pitch band its sound should rise in; only those the render shows an onset for are
// charted. Each difficulty keeps as many as its density for the section allows, strongest
// first, never two closer than its smallest gap and none before the balls' travel time; no
// band leaves a gap over 4 s or throws its first ball after 6 s, and each band has at least
// 10% more notes than the one below. All five difficulties go into one chart MIDI file (a
// tempo track and a chart track), each in its band of note numbers.
#include <array>
#include <cstdint>
#include <functional>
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
// No band waits longer than this for its first ball, nor between two balls.
inline constexpr double kLatestFirstNoteSeconds = 6.0;
inline constexpr double kLongestGapSeconds = 4.0;
// Each band has at least this many times the notes of the band below.
inline constexpr double kBandGrowth = 1.10;
// The first launch's song teaches: its Easy and SuperEasy notes keep this gap for the first
// 20 s, and the gap eases to the band's own over the rest of the first minute.
inline constexpr double kGentleGapSeconds = 0.8;
inline constexpr double kGentleUntilSeconds = 20.0;
inline constexpr double kGentleEasedBySeconds = 60.0;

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

// A sound of the arrangement the chart may follow.
struct ChartCandidate {
  uint32_t tick = 0;
  uint32_t length = 0;  // of a melody note, 0 otherwise
  double weight = 0;    // how much it stands out: melody over drums over bass and chords
  double lane = 0.5;    // 0..1 across the band
  double lowHz = 20, highHz = 16000;  // where its sound should rise
};

struct ChartSettings {
  bool gentleStart = false;  // the first launch's song
};

// A note's time as the game computes it: the tick count times the seconds per tick, both
// as 32-bit floats, from the file's first tempo.
[[nodiscard]] float GameSeconds(uint64_t tick, uint32_t microsPerQuarter);

class Charter {
 public:
  // Every sound of the arrangement a chart note could follow, in tick order (several per tick).
  [[nodiscard]] static std::vector<ChartCandidate> Candidates(const Arrangement& song);
  // The chart from the candidates that pass `audible` (all of them when it is empty).
  [[nodiscard]] static Chart Make(const Arrangement& song, const ChartSettings& settings = {},
                                  const std::function<bool(const ChartCandidate&)>& audible = {});
  // The chart from candidates found elsewhere (an imported song's own onsets, in tick order):
  // the arrangement gives only its tempo and its sections.
  [[nodiscard]] static Chart Make(const Arrangement& song, const std::vector<ChartCandidate>& candidates,
                                  const ChartSettings& settings = {});
  [[nodiscard]] static std::vector<uint8_t> WriteMidi(const Chart& chart, const Arrangement& song, const std::string& title);
  // Every broken rule as a line of text; empty when the chart is sound.
  [[nodiscard]] static std::vector<std::string> CheckRules(const Chart& chart, const Arrangement& song, const ChartSettings& settings = {});
  // The smallest gap a band allows at `seconds` into the song.
  [[nodiscard]] static double MinGapAt(int difficulty, double seconds, const ChartSettings& settings);
};

}  // namespace songs
