#include "engine/render/Triangulate.h"

#include <cmath>

namespace engine {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise triangle: inside or on an edge.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<int> Triangulate(std::span<const Vec2> points) {
  std::vector<int> result;
  const int n = static_cast<int>(points.size());
  if (n < 3) return result;
  float area2 = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[(i + 1) % n];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (!std::isfinite(area2) || area2 == 0) return result;

  // Work counter-clockwise.
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = area2 > 0 ? i : n - 1 - i;

  result.reserve(static_cast<size_t>(n - 2) * 3);
  size_t misses = 0;  // vertices tried since the last ear
  size_t i = 0;
  while (ring.size() > 3 && misses <= ring.size()) {
    const size_t m = ring.size();
    i %= m;
    const int ia = ring[(i + m - 1) % m];
    const int ib = ring[i];
    const int ic = ring[(i + 1) % m];
    const Vec2 a = points[ia];
    const Vec2 b = points[ib];
    const Vec2 c = points[ic];
    const float turn = Cross(a, b, c);
    bool ear = turn > 0;
    for (size_t k = 0; ear && k < m; ++k) {
      const int ip = ring[k];
      if (ip == ia || ip == ib || ip == ic) continue;
      if (InTriangle(points[ip], a, b, c)) ear = false;
    }
    if (ear || turn == 0) {
      // A collinear vertex adds no area: drop it without a triangle.
      if (ear) result.insert(result.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      misses = 0;
    } else {
      ++i;
      ++misses;
    }
  }
  if (ring.size() == 3) {
    result.insert(result.end(), {ring[0], ring[1], ring[2]});
  } else {
    // No ear left: the polygon intersects itself. Fall back to a fan so something shows.
    result.clear();
    for (int k = 1; k + 1 < n; ++k) result.insert(result.end(), {0, k, k + 1});
  }
  return result;
}

}  // namespace engine
