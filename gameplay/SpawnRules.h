#pragma once
// The spawner's rules as plain functions over a seeded random source, so tests can pin them.
#include <random>
#include <span>

#include "content/data/NoteData.h"

namespace SpawnRules {

// A uniform draw in [0, 1]; every random choice of a run goes through one of these.
using RandomSource = std::mt19937;
[[nodiscard]] float Uniform01(RandomSource& random);
[[nodiscard]] float UniformRange(RandomSource& random, float a, float b);

struct ForceRange {
  float min = 0;
  float max = 0;
};
// The range of the random horizontal force (before `min` is added) for a shooter at `XX`:
// the further left he stands, the harder he throws.
[[nodiscard]] ForceRange RandomForceRange(float XX, float forceMax);

// Pulls `forceX` towards `lastRandom` when the previous ball left less than `window`
// seconds ago (`sinceLast`), by at most (1 - sinceLast / window) * |difference| + 0.2.
[[nodiscard]] float SmoothForce(float forceX, float lastRandom, float sinceLast, float window);

// Whether the ball of note `indexCur` may be a star ball given the draw `roll` (0..100),
// the stars thrown so far and the progress; the gap rule is StarGapFits.
[[nodiscard]] bool StarChance(int indexCur, int noteCount, int starBonusThrow, float progressCur, float roll);
[[nodiscard]] bool StarGapFits(std::span<const Orbrook::Data::NoteData> res, int indexCur, float timetravel);

// The index of the first note at or after `travel` seconds, or res.size() when none is.
[[nodiscard]] int FirstPlayableIndex(std::span<const Orbrook::Data::NoteData> res, float travel);

// The run's speed factor for the share `r` of notes launched in loop pass `countLoop`.
[[nodiscard]] float SpeedFor(float r, int countLoop, bool loopMode);

// Game seconds since a ball for the note at `nextTime` should have left, when the launch
// clock reads `clock` at its physics step (song seconds, running `pitch` times game time):
// launches happen on whole steps, so the ball is that far along its flight when it leaves.
// Never negative, and at most half the flight (`travel` song seconds): a clock that jumped
// would otherwise throw a ball from the top of its arc.
[[nodiscard]] float LaunchLateness(float nextTime, float travel, float clock, float pitch);

}  // namespace SpawnRules
