/*
 * Draws one picture per frame in world space and tells the engine beforehand which pictures it may
 * need and how large. Both use the object's full scale, so the announced size matches the drawn
 * one.
 */
#include "gameplay/WorldSprite.h"

#include <algorithm>

#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "engine/scene/Transform.h"

void WorldSprite::ListPictures(std::vector<engine::PictureUse>& out) const {
  const engine::Vec3 scale = GetTransform().LossyScale();
  // A negative scale mirrors an object; the absolute value keeps the size positive.
  const engine::Vec2 drawn{size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
  if (!file.empty()) out.push_back({file, engine::DrawSpace::World, drawn});
  for (const std::string& other : alternateFiles) {
    if (!other.empty()) out.push_back({other, engine::DrawSpace::World, drawn});
  }
}

void WorldSprite::LateUpdate() {
  // A fully faded sprite skips the draw altogether.
  if (file.empty() || tint.a <= 0) return;
  engine::Painter* painter = engine::FramePainter();
  if (!painter) return;
  const engine::Transform& transform = GetTransform();
  const engine::Vec3 position = transform.Position();
  const engine::Vec3 scale = transform.LossyScale();
  // The offset keeps the scale's sign but is not turned by the rotation: offset 1 under scale -2
  // moves the centre 2 to the left.
  painter->DrawSprite({.file = file,
                       .center = {position.x + offset.x * scale.x, position.y + offset.y * scale.y},
                       .size = {size.x * std::abs(scale.x), size.y * std::abs(scale.y)},
                       .rotation = transform.Rotation(),
                       .tint = tint,
                       .flipX = flipX},
                      {.space = engine::DrawSpace::World, .layer = layer});
}
