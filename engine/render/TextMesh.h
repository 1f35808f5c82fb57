#pragma once
// A text in the world (a score above the court, an outlined caption): drawn at its object's
// position, `size` world units high before the object's scale, in its colour (a ColorTarget,
// so tweens fade it). With no window it draws nothing.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/scene/Component.h"
#include "engine/tween/ColorTarget.h"

namespace engine {

class TextMesh : public Component, public ColorTarget {
 public:
  std::string text;
  std::string font = "regular";
  float size = 0.5f;
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  TextAnchor anchor = TextAnchor::Middle;
  float outline = 0;  // world units
  Color outlineColor{0, 0, 0, 1};
  int sortingLayer = 0;
  int sortingOrder = 0;

  TextMesh() = default;
  TextMesh(const TextMesh&) = default;

  [[nodiscard]] Color GetColor() const override { return color; }
  void SetColor(Color value) override { color = value; }

 protected:
  void LateUpdate() override;
};

}  // namespace engine
