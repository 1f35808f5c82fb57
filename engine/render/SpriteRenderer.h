#pragma once
// A sprite in the world: an SVG or PNG of the assets folder drawn at its object's position,
// rotation and scale, tinted by its colour (alpha and colour tweens drive it). `size` is in
// world units before the object's scale; a side of 0 follows the image's aspect ratio.
// Drawn after LateUpdate-time changes, on `sortingLayer` then `sortingOrder` (world layers
// stay below the UI canvas's). With no window it draws nothing.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/PictureSource.h"
#include "engine/scene/Component.h"
#include "engine/tween/ColorTarget.h"

namespace engine {

class SpriteRenderer : public Component, public ColorTarget, public PictureSource {
 public:
  std::string sprite;  // path in the assets folder
  Vec2 size{1, 1};
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  std::string sortingLayerName;  // a label for tools and logs; the number below decides
  int sortingLayer = 0;
  int sortingOrder = 0;

  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  [[nodiscard]] Color GetColor() const override { return color; }
  void SetColor(Color value) override { color = value; }
  void ListPictures(std::vector<PictureUse>& out) const override;

 protected:
  void LateUpdate() override;
};

}  // namespace engine
