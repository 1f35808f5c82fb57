/*
 * Hands the painter one world-space draw of the sprite per LateUpdate, and lists the same picture
 * with the size it is drawn at. Both multiply `size` by the absolute scale, so the two must change
 * together.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "engine/scene/Transform.h"

namespace engine {

void SpriteRenderer::ListPictures(std::vector<PictureUse>& out) const {
  if (sprite.empty()) return;
  const Vec3 scale = GetTransform().LossyScale();
  out.push_back({sprite, DrawSpace::World, {size.x * std::abs(scale.x), size.y * std::abs(scale.y)}});
}

void SpriteRenderer::LateUpdate() {
  if (sprite.empty() || color.a <= 0 || !(size.x > 0) || !(size.y > 0)) return;
  Painter* painter = FramePainter();
  if (!painter) return;
  const Transform& t = GetTransform();
  // A negative scale mirrors: a scale.x of -2 doubles the width and inverts flipX, so a sprite
  // already flipped comes out unflipped.
  const Vec3 scale = t.LossyScale();
  painter->DrawSprite({.file = sprite,
                       .center = t.Position().xy(),
                       .size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)},
                       .rotation = t.Rotation(),
                       .tint = color,
                       .flipX = flipX != (scale.x < 0),
                       .flipY = flipY != (scale.y < 0)},
                      {.space = DrawSpace::World, .layer = sortingLayer, .order = sortingOrder});
}

}  // namespace engine
