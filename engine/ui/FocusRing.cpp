#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Painter.h"

namespace engine {
namespace {

constexpr int kArcSteps = 8;

CanvasRect Grow(const CanvasRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The top (or bottom) half of a rounded rectangle's outline, from the left side's middle to
// the right side's.
std::vector<Vec2> HalfOutline(const CanvasRect& r, float radius, bool top) {
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  const float midY = r.y + r.height / 2;
  const float y = top ? r.y + radius : r.y + r.height - radius;
  const float dir = top ? -1.0f : 1.0f;
  std::vector<Vec2> points{{r.x, midY}};
  // Left corner, then right corner, each a quarter circle.
  for (int corner = 0; corner < 2; ++corner) {
    const float cx = corner == 0 ? r.x + radius : r.x + r.width - radius;
    for (int i = 0; i <= kArcSteps; ++i) {
      const float t = static_cast<float>(i) / kArcSteps;
      const float angle = (corner == 0 ? t : 1 + t) * std::numbers::pi_v<float> / 2;  // from the left, over the top
      points.push_back({cx - std::cos(angle) * radius, y + dir * std::sin(angle) * radius});
    }
  }
  points.push_back({r.x + r.width, midY});
  return points;
}

// A band between two rounded rectangles, drawn as two arches.
void Band(Painter& painter, const DrawLayer& layer, const CanvasRect& outer, const CanvasRect& inner, float radius,
          float thickness, Color color) {
  for (const bool top : {true, false}) {
    PolygonDraw arch{.color = color};
    arch.points = HalfOutline(outer, radius, top);
    std::vector<Vec2> back = HalfOutline(inner, std::max(0.0f, radius - thickness), top);
    arch.points.insert(arch.points.end(), back.rbegin(), back.rend());
    painter.FillPolygon(std::move(arch), layer);
  }
}

}  // namespace

void DrawFocusRing(Painter& painter, const DrawLayer& layer, const CanvasRect& around, const FocusRingStyle& style,
                   double seconds) {
  const float breathe = style.pulse * 0.5f * (1 - static_cast<float>(std::cos(seconds * 2 * std::numbers::pi)));
  const CanvasRect inner = Grow(around, style.gap + breathe);
  const CanvasRect band = Grow(inner, style.width);
  const float radius = std::min(style.cornerRadius, band.height / 2);
  const float all = style.width + 2 * style.edgeWidth;
  Band(painter, layer, Grow(band, style.edgeWidth), Grow(inner, -style.edgeWidth), radius + style.edgeWidth, all,
       style.edge);
  Band(painter, layer, band, inner, radius, style.width, style.color);
}

}  // namespace engine
