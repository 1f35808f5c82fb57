/*
 * Turns a fill amount into geometry: a cut-down rectangle for straight fills, or polygon outlines
 * for radial ones. The radial path picks a start angle, splits the sweep into one or two pieces
 * and samples points along the ellipse; each piece is the outer arc closed by the centre or, for a
 * ring, by the inner arc. Nothing is kept between calls.
 */
#include "engine/ui/ImageFill.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Screen angle (degrees, y down so increasing angles turn clockwise) of each radial origin.
float StartAngle(int origin) {
  switch (origin) {
    case 1: return 0;    // right
    case 2: return 270;  // top
    case 3: return 180;  // left
    default: return 90;  // bottom
  }
}

Vec2 OnEllipse(Vec2 center, Vec2 radius, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180;
  return {center.x + radius.x * std::cos(r), center.y + radius.y * std::sin(r)};
}

// Points along the arc from `from` turning `sweep` degrees.
void Arc(std::vector<Vec2>& out, Vec2 center, Vec2 radius, float from, float sweep, int segments) {
  // Both ends are included, giving segments + 1 points, so neighbouring pieces meet at the same
  // angle. segments must be at least 1.
  for (int i = 0; i <= segments; ++i) out.push_back(OnEllipse(center, radius, from + sweep * static_cast<float>(i) / static_cast<float>(segments)));
}

}  // namespace

CanvasRect LinearFillRect(const CanvasRect& rect, FillMethod method, int origin, float amount) {
  const float a = Clamp01(amount);
  CanvasRect out = rect;
  if (method == FillMethod::Horizontal) {
    out.width = rect.width * a;
    if (origin == 1) out.x = rect.x + rect.width - out.width;
  } else if (method == FillMethod::Vertical) {
    out.height = rect.height * a;
    if (origin != 1) out.y = rect.y + rect.height - out.height;  // from the bottom
  }
  return out;
}

std::vector<std::vector<Vec2>> RadialFillPolygons(const CanvasRect& rect, int origin, bool clockwise, float amount,
                                                  float innerRatio, int segmentsPerTurn) {
  std::vector<std::vector<Vec2>> pieces;
  // A NaN or infinite amount counts as 0 and yields no pieces.
  const float a = std::isfinite(amount) ? Clamp01(amount) : 0;
  if (a <= 0 || rect.width <= 0 || rect.height <= 0) return pieces;
  const Vec2 center{rect.x + rect.width / 2, rect.y + rect.height / 2};
  const Vec2 outer{rect.width / 2, rect.height / 2};
  const float hole = Clamp01(innerRatio);
  const Vec2 inner = outer * hole;
  const float start = StartAngle(origin);
  const float direction = clockwise ? 1.0f : -1.0f;
  // A full fill is split in two, so that every piece is a simple polygon.
  const int parts = a > 0.5f && (hole > 0 || a >= 1) ? 2 : 1;
  // With a hole and amount 0.75 there are two parts of 135 degrees, each with 27 segments at 72
  // per turn, so the step stays 5 degrees.
  const float sweep = 360 * a / static_cast<float>(parts);
  const int segments = std::max(1, static_cast<int>(std::ceil(static_cast<float>(segmentsPerTurn) * a / static_cast<float>(parts))));
  for (int p = 0; p < parts; ++p) {
    const float from = start + direction * sweep * static_cast<float>(p);
    std::vector<Vec2> piece;
    Arc(piece, center, outer, from, direction * sweep, segments);
    if (hole > 0) {
      // Runs back from the end of the outer arc, so the outline goes round the band without
      // crossing itself.
      Arc(piece, center, inner, from + direction * sweep, -direction * sweep, segments);
    } else {
      piece.push_back(center);
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace engine
