#pragma once
// The basket's scoring, as plain functions a test can call without a scene.
//   d < 0.2 (the perfect band): a perfect, 100 points, or perfectCount * 10 + 50 from the
//   fifth perfect in a row on; d == 0.2: 100; beyond it one point less per 0.005 of distance
//   (counted in single precision, as the game always has), nothing from about 0.695 on.
namespace ScoreRules {

inline constexpr float kPerfectBand = 0.2f;
inline constexpr unsigned kFireStreak = 5;

[[nodiscard]] bool IsPerfect(float distance);
// Points of a non-perfect catch at `distance` from the basket's centre.
[[nodiscard]] int PointsOutsideBand(float distance);
// Points of the perfect that brings the streak to `perfectCount`.
[[nodiscard]] unsigned PerfectPoints(unsigned perfectCount);

}  // namespace ScoreRules
