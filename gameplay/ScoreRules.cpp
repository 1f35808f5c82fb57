/*
 * Turns a catch's distance and the perfect streak into points.
 */
#include "gameplay/ScoreRules.h"

namespace ScoreRules {

bool IsPerfect(float distance) { return distance < kPerfectBand; }

int PointsOutsideBand(float distance) {
  if (distance == kPerfectBand) return 100;
  float a = kPerfectBand;
  // A distance of 0.207 is first reached at k = 2 and gives 98. Keep the repeated addition: a
  // division could round differently at a step's edge.
  for (int k = 1; k <= 100; ++k) {
    a += 0.005f;
    if (a >= distance) return 100 - k;
  }
  return 0;
}

unsigned PerfectPoints(unsigned perfectCount) {
  return perfectCount < kFireStreak ? 100u : perfectCount * 10u + 50u;
}

}  // namespace ScoreRules
