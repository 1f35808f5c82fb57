// The geometry of partly filled images.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ImageFill.h"

namespace {

using engine::CanvasRect;
using engine::FillMethod;
using engine::Vec2;

struct LinearCase {
  FillMethod method;
  int origin;
  float amount;
  CanvasRect expected;
};

TEST(ImageFill, LinearFillsCutTheRectFromTheirOrigin) {
  const CanvasRect rect{100, 200, 400, 100};
  const LinearCase cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {100, 200, 100, 100}},  // from the left
      {FillMethod::Horizontal, 1, 0.25f, {400, 200, 100, 100}},  // from the right
      {FillMethod::Vertical, 0, 0.5f, {100, 250, 400, 50}},      // from the bottom
      {FillMethod::Vertical, 1, 0.5f, {100, 200, 400, 50}},      // from the top
      {FillMethod::Horizontal, 0, 1.7f, {100, 200, 400, 100}},   // clamped
      {FillMethod::Horizontal, 0, -1, {100, 200, 0, 100}},
      {FillMethod::None, 0, 0.1f, {100, 200, 400, 100}},
  };
  for (const LinearCase& c : cases) {
    const CanvasRect r = engine::LinearFillRect(rect, c.method, c.origin, c.amount);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
  }
}

// Shoelace area of a polygon.
float Area(const std::vector<Vec2>& points) {
  float twice = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

float TotalArea(const std::vector<std::vector<Vec2>>& pieces) {
  float sum = 0;
  for (const auto& p : pieces) sum += Area(p);
  return sum;
}

TEST(ImageFill, RadialFillSweepsFromItsOriginInTheGivenDirection) {
  const CanvasRect rect{0, 0, 200, 200};  // circle of radius 100 about (100, 100)
  constexpr float kPi = 3.14159265f;
  // Area grows with the amount (a fine polygon is within 1 % of the circle).
  for (const float amount : {0.1f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    const auto pie = engine::RadialFillPolygons(rect, 2, true, amount);
    EXPECT_NEAR(TotalArea(pie), kPi * 100 * 100 * amount, kPi * 100 * 100 * 0.01f) << amount;
  }
  // A quarter from the top, clockwise on screen (y down): the top-right quadrant.
  const auto quarter = engine::RadialFillPolygons(rect, 2, true, 0.25f);
  ASSERT_EQ(quarter.size(), 1u);
  for (const Vec2 p : quarter[0]) {
    EXPECT_GE(p.x, 100 - 1e-3);
    EXPECT_LE(p.y, 100 + 1e-3);
  }
  EXPECT_NEAR(quarter[0].front().x, 100, 1e-3);  // starts at the top
  EXPECT_NEAR(quarter[0].front().y, 0, 1e-3);
  // Counter-clockwise from the top: the top-left quadrant.
  const auto counter = engine::RadialFillPolygons(rect, 2, false, 0.25f);
  for (const Vec2 p : counter.at(0)) EXPECT_LE(p.x, 100 + 1e-3);
  // From the right, clockwise: the bottom-right quadrant.
  const auto fromRight = engine::RadialFillPolygons(rect, 1, true, 0.25f);
  for (const Vec2 p : fromRight.at(0)) EXPECT_GE(p.y, 100 - 1e-3);

  // A ring leaves its hole; a full ring comes in two simple halves.
  const auto ring = engine::RadialFillPolygons(rect, 2, true, 1, 0.5f);
  EXPECT_EQ(ring.size(), 2u);
  EXPECT_NEAR(TotalArea(ring), kPi * (100 * 100 - 50 * 50), kPi * 100 * 100 * 0.01f);

  EXPECT_TRUE(engine::RadialFillPolygons(rect, 2, true, 0).empty());
  EXPECT_TRUE(engine::RadialFillPolygons(rect, 2, true, std::nanf("")).empty());
  EXPECT_TRUE(engine::RadialFillPolygons({0, 0, 0, 10}, 2, true, 1).empty());
}

}  // namespace
