/*
 * Cuts an outline into convex pieces, judging turns, sides and containment by the sign of one
 * cross product. ConvexParts turns away outlines that are too short, have no area or cross
 * themselves, then returns a small convex one whole. Otherwise it clips ears from a
 * counter-clockwise copy until a triangle is left. Comparisons are with exact zero, without a
 * tolerance.
 */
#include "engine/physics/ConvexParts.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of triangle oab, positive for a left turn: (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside or on the edge of the counter-clockwise triangle abc (its corners excepted): a
// point on the edge would leave the rest of the outline touching itself.
bool BlocksEar(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  if (p == a || p == b || p == c) return false;
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Whether segments pq and rs cross or touch.
bool SegmentsMeet(Vec2 p, Vec2 q, Vec2 r, Vec2 s) {
  const auto side = [](float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  const int d1 = side(Cross(r, s, p));
  const int d2 = side(Cross(r, s, q));
  const int d3 = side(Cross(p, q, r));
  const int d4 = side(Cross(p, q, s));
  // Strictly opposite sides both ways is a true crossing. A zero means an end lies on the other's
  // line, which the range tests below settle.
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  const auto within = [](Vec2 a, Vec2 b, Vec2 c) {  // c on the segment ab, given collinear
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
  };
  return (d1 == 0 && within(r, s, p)) || (d2 == 0 && within(r, s, q)) || (d3 == 0 && within(p, q, r)) ||
         (d4 == 0 && within(p, q, s));
}

bool CrossesItself(std::span<const Vec2> outline) {
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsMeet(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n])) return true;
    }
  }
  return false;
}

}  // namespace

// Shoelace sum, positive for counter-clockwise: the unit square gives 1, and -1 when reversed.
// Doubles limit the rounding when large products cancel.
float SignedArea(std::span<const Vec2> outline) {
  double twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[(i + 1) % outline.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(twice / 2);
}

// Looks only at the direction of the turns, and a five-pointed star drawn in one stroke turns one
// way throughout. ConvexParts therefore rules out crossings before it asks.
bool IsConvex(std::span<const Vec2> outline) {
  const std::size_t n = outline.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float turn = Cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]);
    // Extra points on a straight side do not count against the outline; if every corner is flat,
    // sign stays 0 and the answer is false.
    if (turn == 0) continue;
    const int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

std::vector<std::vector<Vec2>> ConvexParts(std::span<const Vec2> outline, std::size_t maxVertices) {
  std::vector<std::vector<Vec2>> parts;
  if (outline.size() < 3 || maxVertices < 3) return parts;
  const float area = SignedArea(outline);
  // Written as a negated test so that a NaN area is refused too.
  if (!(std::abs(area) > 0) || CrossesItself(outline)) return parts;
  if (outline.size() <= maxVertices && IsConvex(outline)) {
    // The whole outline keeps its own winding, while clipped triangles are counter-clockwise.
    parts.emplace_back(outline.begin(), outline.end());
    return parts;
  }
  // Ear clipping on a counter-clockwise copy.
  std::vector<Vec2> ring(outline.begin(), outline.end());
  if (area < 0) std::reverse(ring.begin(), ring.end());
  while (ring.size() > 3) {
    bool clipped = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = ring[(i + n - 1) % n];
      const Vec2 b = ring[i];
      const Vec2 c = ring[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner: not an ear
      bool empty = true;
      // In the L (0,0), (2,0), (2,1), (1,1), (1,2), (0,2), corner (0,0) is blocked by (1,1) on the
      // edge opposite it, so (2,0) is clipped first.
      for (std::size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        empty = !BlocksEar(ring[j], a, b, c);
      }
      if (!empty) continue;
      parts.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // The erase makes n and the indices stale, so the scan starts over on the shorter ring.
      break;
    }
    if (!clipped) {
      // Only flat corners left (collinear points) or a self-crossing outline.
      bool removedFlat = false;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        const std::size_t m = ring.size();
        // Dropping a flat corner leaves the area as it was and may free an ear for the next pass.
        if (Cross(ring[(i + m - 1) % m], ring[i], ring[(i + 1) % m]) == 0) {
          ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
          removedFlat = true;
          break;
        }
      }
      // Gives up the triangles already cut as well, so a caller gets no partial shape.
      if (!removedFlat) return {};
    }
  }
  if (Cross(ring[0], ring[1], ring[2]) > 0) parts.push_back(ring);
  return parts;
}

}  // namespace engine
