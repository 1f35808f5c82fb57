/*
 * Keeps recent positions, oldest first, and turns them into coloured quads. Each late update,
 * Simulate drops expired points and moves or adds the head, then Draw submits what Ribbon builds
 * if the frame has a painter. Ribbon only reads the points and leaves the trail unchanged.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

TrailSettings Checked(TrailSettings settings) {
  // A time that is not finite becomes 0.5; a negative one becomes 0, at which Ribbon returns
  // nothing.
  settings.time = std::isfinite(settings.time) ? std::max(settings.time, 0.0) : 0.5;
  // A segment needs two points, so a lower cap could never draw.
  settings.maxPoints = std::max(settings.maxPoints, 2);
  settings.minVertexDistance = std::max(settings.minVertexDistance, 0.0f);
  return settings;
}

Vec2 Normalized(Vec2 v) {
  const float length = v.Length();
  return length > 0 ? v * (1 / length) : Vec2{};
}

}  // namespace

TrailRenderer::TrailRenderer(TrailSettings settings) : settings_(Checked(settings)) {}

// The points stay behind, so a copy has no ribbon along the original's path.
TrailRenderer::TrailRenderer(const TrailRenderer& other) : Component(other), settings_(other.settings_) {}

void TrailRenderer::SetSettings(TrailSettings settings) { settings_ = Checked(settings); }

void TrailRenderer::SetEmitting(bool emitting) { settings_.emitting = emitting; }

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::Simulate(float dt) {
  if (!std::isfinite(dt) || dt < 0) return;
  for (Point& p : points_) p.age += dt;
  // While emitting, the head point is the object itself and never expires.
  const size_t keepHead = settings_.emitting && !points_.empty() ? 1 : 0;
  // Later points are never older than earlier ones, so the expired ones form a prefix and the
  // search can stop at the first live one.
  const auto firstAlive = std::find_if(points_.begin(), points_.end() - static_cast<std::ptrdiff_t>(keepHead),
                                       [&](const Point& p) { return p.age < settings_.time; });
  points_.erase(points_.begin(), firstAlive);
  if (!settings_.emitting) return;

  const Vec3 at = GetTransform().Position();
  const Vec2 here{at.x, at.y};
  if (!std::isfinite(here.x) || !std::isfinite(here.y)) return;
  // The head follows the object; a new head is laid once the last fixed point is far enough.
  if (points_.size() >= 2 && (here - points_[points_.size() - 2].position).Length() < settings_.minVertexDistance) {
    points_.back() = {here, 0};
  } else if (points_.empty() || points_.back().position != here) {
    // With a distance of 0.05 and the last fixed point at x = 0, a head at 0.03 is still moved,
    // but an object at 0.06 gets a new head and the old one becomes fixed.
    points_.push_back({here, 0});
  }
  if (points_.size() > static_cast<size_t>(settings_.maxPoints)) {
    points_.erase(points_.begin(), points_.end() - settings_.maxPoints);
  }
}

std::vector<PolygonDraw> TrailRenderer::Ribbon() const {
  std::vector<PolygonDraw> quads;
  const size_t n = points_.size();
  if (n < 2 || settings_.time <= 0) return quads;
  // Length along the ribbon from the head, for width and colour.
  std::vector<float> fromHead(n, 0);
  for (size_t i = n - 1; i-- > 0;) fromHead[i] = fromHead[i + 1] + (points_[i + 1].position - points_[i].position).Length();
  const float total = fromHead[0];
  // Written this way round, the test also rejects NaN before the division by total.
  if (!(total > 0)) return quads;

  std::vector<Vec2> left(n);
  std::vector<Vec2> right(n);
  std::vector<Color> colors(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 before = points_[i > 0 ? i - 1 : i].position;
    const Vec2 after = points_[i + 1 < n ? i + 1 : i].position;
    // An end point uses itself as the missing neighbour. Where both neighbours coincide this is
    // zero, and the ribbon pinches to a point.
    const Vec2 along = Normalized(after - before);
    const Vec2 normal{-along.y, along.x};
    const float u = fromHead[i] / total;  // 0 at the head, 1 at the tail
    const float half = Lerp(settings_.startWidth, settings_.endWidth, u) / 2;
    left[i] = points_[i].position + normal * half;
    right[i] = points_[i].position - normal * half;
    Color c = Lerp(settings_.startColor, settings_.endColor, u);
    // With alpha 0.5 from the position and an age of 0.25 out of 0.5 seconds, the result is 0.25.
    c.a *= Clamp01(1 - static_cast<float>(points_[i].age / settings_.time));  // fading with age
    colors[i] = c;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const Color c = Lerp(colors[i], colors[i + 1], 0.5f);
    if (!(c.a > 0)) continue;
    if ((points_[i + 1].position - points_[i].position).Length() <= 0) continue;
    // The corners go along the left side and back along the right, so the outline does not cross
    // itself.
    quads.push_back({.points = {left[i], left[i + 1], right[i + 1], right[i]}, .color = c});
  }
  return quads;
}

void TrailRenderer::Draw(Painter& painter) const {
  for (PolygonDraw& quad : Ribbon()) painter.FillPolygon(std::move(quad), settings_.layer);
}

// Old points would otherwise be joined to wherever the object reappears.
void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::OnDisable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  Simulate(static_cast<float>(Time::deltaTime()));
  if (Painter* painter = FramePainter()) Draw(*painter);
}

}  // namespace engine
