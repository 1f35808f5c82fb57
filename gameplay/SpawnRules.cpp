/*
 * Works out how hard, when and how fast balls are thrown and which may be star balls. The
 * functions keep no state: each result comes from the arguments, and the random draws advance only
 * the source passed in. The caller joins the steps, for instance by drawing from a force range and
 * then smoothing the result.
 */
#include "gameplay/SpawnRules.h"

#include <algorithm>
#include <cmath>

namespace SpawnRules {

float Uniform01(RandomSource& random) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }

float UniformRange(RandomSource& random, float a, float b) { return a + (b - a) * Uniform01(random); }

ForceRange RandomForceRange(float XX, float forceMax) {
  // Puts XX from -2.6 to -1.1 on a scale of 0 to 1. With forceMax 6, the left band gives 3 to 6,
  // the middle 1.5 to 3.6 and the right 0 to 2.
  const double x = (static_cast<double>(XX) + 2.6) / 1.5;
  if (x <= 0.33) return {forceMax * 0.5f, forceMax};
  if (x >= 0.66) return {0.0f, forceMax / 3.0f};
  return {forceMax * 0.25f, forceMax * 3.0f / 5.0f};
}

float SmoothForce(float forceX, float lastRandom, float sinceLast, float window) {
  // Written as a negation so that a NaN time also leaves the force alone; a window of 0 must not
  // reach the division.
  if (!(sinceLast < window) || window <= 0) return forceX;
  const float gap = std::fabs(lastRandom - forceX);
  // From force 1 towards 3, halfway through the window: 0.5 * 2 + 0.2 = 1.2, so the result is 2.2.
  const float step = (1.0f - sinceLast / window) * gap + 0.2f;
  // The added 0.2 could overshoot a small gap, so the step stops at the last force.
  if (step >= gap) return lastRandom;
  return forceX + (lastRandom > forceX ? step : -step);
}

bool StarChance(int indexCur, int noteCount, int starBonusThrow, float progressCur, float roll) {
  // The first and last notes are never stars; StarGapFits needs a neighbour on both sides too.
  if (indexCur <= 0 || indexCur >= noteCount - 1) return false;
  if (starBonusThrow == 0) return progressCur > 0.33f && roll < 5;
  if (starBonusThrow == 1) return progressCur > 0.66f && roll < 3;
  return false;
}

bool StarGapFits(std::span<const Orbrook::Data::NoteData> res, int indexCur, float timetravel) {
  if (indexCur <= 0 || indexCur + 1 >= static_cast<int>(res.size())) return false;
  const float gap = res[static_cast<size_t>(indexCur) + 1].timeAppear - res[static_cast<size_t>(indexCur) - 1].timeAppear;
  // With neighbours 1 second apart, flights from 1 up to but not including 2 seconds fit.
  return timetravel >= gap && timetravel * 0.5f < gap;
}

int FirstPlayableIndex(std::span<const Orbrook::Data::NoteData> res, float travel) {
  int index = 0;
  while (index < static_cast<int>(res.size()) && travel > res[static_cast<size_t>(index)].timeAppear) ++index;
  return index;
}

float SpeedFor(float r, int countLoop, bool loopMode) {
  // Each pass starts where the one before ended: 1 to 1.15, 1.15 to 1.4, 1.4 to 2, then constant.
  if (!loopMode || countLoop == 0) return 1.0f + 0.15f * r;
  if (countLoop == 1) return 1.15f + 0.25f * r;
  if (countLoop == 2) return 1.4f + 0.6f * r;
  return 2.0f;
}

float LaunchLateness(float nextTime, float travel, float clock, float pitch) {
  if (!(pitch > 0)) return 0;
  // Dividing by pitch turns song seconds into game seconds: note 10, travel 2, clock 8.3, pitch
  // 1.5 gives 0.3 / 1.5 = 0.2.
  const double late = (static_cast<double>(clock) + travel - nextTime) / pitch;
  return static_cast<float>(std::clamp(late, 0.0, 0.5 * travel / pitch));
}

}  // namespace SpawnRules
