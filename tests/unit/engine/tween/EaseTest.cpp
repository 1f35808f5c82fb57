/*
 * Compares single points on the easing curves with values worked out by hand, one generated test
 * for each row of the table at the end.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

struct EaseCase {
  Ease ease;
  float x;
  float expected;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, MatchesItsFormula) {
  const EaseCase c = GetParam();
  // The expected values are rounded decimals held as floats, so they are compared with a small
  // tolerance.
  EXPECT_NEAR(engine::EaseValue(c.ease, c.x), c.expected, 1e-6);
}

// CubicInOut has two halves: 4 * 0.25^3 = 0.0625 at 0.25, and mirrored 1 - 4 * 0.25^3 = 0.9375 at
// 0.75. QuadOut at 0.1 is 1 - 0.9^2 = 0.19.
INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve,
                         ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f},
                                           EaseCase{Ease::QuadOut, 0.5f, 0.75f},
                                           EaseCase{Ease::QuadOut, 0.1f, 0.19f},
                                           // the revive countdown: 1 - (1 - 0.1)^4 after 1 s of 10
                                           EaseCase{Ease::QuartOut, 0.1f, 0.3439f},
                                           EaseCase{Ease::QuartOut, 0.5f, 0.9375f},
                                           EaseCase{Ease::CubicInOut, 0.25f, 0.0625f},
                                           EaseCase{Ease::CubicInOut, 0.5f, 0.5f},
                                           EaseCase{Ease::CubicInOut, 0.75f, 0.9375f},
                                           // outside 0..1 is clamped
                                           EaseCase{Ease::QuartOut, -1.0f, 0.0f},
                                           EaseCase{Ease::CubicInOut, 2.0f, 1.0f}));

}  // namespace
