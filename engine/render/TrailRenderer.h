#pragma once
// A ribbon behind a moving object: the object's recent world positions, each kept for
// `time` seconds of game time, drawn as a strip whose width and colour go from the head
// (the object) to the tail, fading out as the points age. Emission can be switched off
// (the ribbon then shrinks away behind the object) and on again.
//
// It updates in LateUpdate (after the object has moved this frame) and submits its draws to
// the window's painter, if there is one. Deactivation and Instantiate start it empty.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Painter;

struct TrailSettings {
  double time = 0.5;              // seconds a point stays
  float minVertexDistance = 0.05f;  // the object moves this far before a new point is laid
  float startWidth = 0.2f;        // at the head, world units
  float endWidth = 0;             // at the tail
  Color startColor{1, 1, 1, 1};   // at the head
  Color endColor{1, 1, 1, 0};     // at the tail
  bool emitting = true;
  int maxPoints = 256;            // oldest points go first beyond this
  DrawLayer layer{};
};

class TrailRenderer : public Component {
 public:
  struct Point {
    Vec2 position;
    float age = 0;
  };

  explicit TrailRenderer(TrailSettings settings = {});
  TrailRenderer(const TrailRenderer& other);

  [[nodiscard]] const TrailSettings& Settings() const { return settings_; }
  void SetSettings(TrailSettings settings);
  [[nodiscard]] bool Emitting() const { return settings_.emitting; }
  // Off: no new points; the ribbon fades away. On: it grows again from where the object is.
  void SetEmitting(bool emitting);
  void Clear();

  // Oldest first; the last one follows the object while emitting.
  [[nodiscard]] std::span<const Point> Points() const { return points_; }

  // Ages the points by `dt` and lays a new one at the object (LateUpdate does this).
  void Simulate(float dt);
  // Submits the ribbon: one quad per segment.
  void Draw(Painter& painter) const;
  // The quads Draw submits.
  [[nodiscard]] std::vector<PolygonDraw> Ribbon() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  TrailSettings settings_;
  std::vector<Point> points_;
};

}  // namespace engine
