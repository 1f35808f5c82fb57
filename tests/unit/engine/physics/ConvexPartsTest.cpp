/*
 * Feeds outlines to ConvexParts and checks the pieces by count, convexity and total area. Together
 * these catch a cut that loses a part, covers one twice or leaves a dent. Outlines that cannot be
 * used must come back as an empty list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConvexParts.h"

namespace {

using engine::Vec2;
using Outline = std::vector<Vec2>;

float TotalArea(const std::vector<Outline>& parts) {
  float sum = 0;
  // The absolute value keeps clockwise and counter-clockwise pieces from cancelling each other
  // out.
  for (const auto& p : parts) sum += std::abs(engine::SignedArea(p));
  return sum;
}

TEST(ConvexParts, CutsOutlinesIntoConvexPiecesCoveringTheSameArea) {
  struct Case {
    const char* name;
    Outline outline;
    size_t pieces;  // 0: rejected
    float area;
  };
  // The L has six corners, and cutting a polygon of n corners into triangles gives n - 2 = 4. Its
  // area is the 2 x 2 square less the 1 x 1 notch, 3.
  const std::vector<Case> cases = {
      {"convex square kept whole", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
      {"clockwise square kept whole", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
      {"concave L in triangles", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4, 3},
      {"collinear point dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, 4},
      {"too few points", {{0, 0}, {1, 1}}, 0, 0},
      {"no area", {{0, 0}, {1, 1}, {2, 2}}, 0, 0},
      {"bow tie crosses itself", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 0},
      {"outline touching itself", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto parts = engine::ConvexParts(c.outline, 8);
    if (c.pieces == 0) {
      EXPECT_TRUE(parts.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(parts.size(), c.pieces) << c.name;
    EXPECT_NEAR(TotalArea(parts), c.area, 1e-5) << c.name;
    for (const auto& p : parts) EXPECT_TRUE(engine::IsConvex(p)) << c.name;
  }

  // A convex outline with more points than the limit: cut, but the area is kept.
  Outline circle;
  // 0.3927 is about a sixteenth of a full turn, so the points go once around the unit circle.
  for (int i = 0; i < 16; ++i) circle.push_back({std::cos(i * 0.3927f), std::sin(i * 0.3927f)});
  const auto parts = engine::ConvexParts(circle, 8);
  EXPECT_GT(parts.size(), 1u);
  // Measured against the 16-sided outline itself, about 3.06, not against the true circle.
  EXPECT_NEAR(TotalArea(parts), std::abs(engine::SignedArea(circle)), 1e-4);
}

}  // namespace
