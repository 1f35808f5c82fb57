/*
 * Checks triangulation by area: the triangles cut from a polygon must add up to the polygon's own
 * area, whichever triangles were chosen. Area measures an outline, and TrianglesArea sends each
 * index triple through that same function. A second test passes outlines that enclose nothing
 * usable and expects an empty index list.
 */
#include "engine/render/Triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

// Shoelace sum. The absolute value drops the sign that the winding gives, so both unit squares
// measure 1. The modulo closes the ring from the last point to the first.
float Area(const std::vector<Vec2>& points) {
  float twice = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

float TrianglesArea(const std::vector<Vec2>& points, const std::vector<int>& indices) {
  float sum = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    sum += Area({points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]});
  }
  return sum;
}

TEST(Triangulate, CoversConvexAndConcavePolygonsExactly) {
  const std::vector<std::vector<Vec2>> polygons = {
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}},                          // square, counter-clockwise
      {{0, 1}, {1, 1}, {1, 0}, {0, 0}},                          // square, clockwise
      {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},          // L shape (one reflex corner)
      {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}},                  // deep notch
      {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}},                  // a collinear vertex
  };
  for (const auto& polygon : polygons) {
    SCOPED_TRACE(testing::Message() << polygon.size() << " points, area " << Area(polygon));
    const std::vector<int> indices = engine::Triangulate(polygon);
    // Must hold before the areas are compared, because TrianglesArea passes over an incomplete
    // triple at the end.
    ASSERT_EQ(indices.size() % 3, 0u);
    EXPECT_NEAR(TrianglesArea(polygon, indices), Area(polygon), 1e-4f);  // no overlap, no gap
  }
}

TEST(Triangulate, DegenerateInputGivesNothing) {
  EXPECT_TRUE(engine::Triangulate(std::vector<Vec2>{}).empty());
  EXPECT_TRUE(engine::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(engine::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());
  EXPECT_TRUE(engine::Triangulate(std::vector<Vec2>{{0, 0}, {NAN, 1}, {2, 0}}).empty());
}

}  // namespace
