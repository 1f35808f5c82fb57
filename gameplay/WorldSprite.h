#pragma once
// An SVG image drawn at its object's world position, rotation and scale (the court's sprite
// renderer). Alpha and colour tweens drive its tint.
#include <string>
#include <vector>

#include "engine/render/DrawTypes.h"
#include "engine/render/PictureSource.h"
#include "engine/scene/Component.h"
#include "engine/tween/ColorTarget.h"

class WorldSprite : public engine::Component, public engine::ColorTarget, public engine::PictureSource {
 public:
  WorldSprite() = default;
  WorldSprite(std::string file, engine::Vec2 size, int layer, engine::Color tint = {1, 1, 1, 1})
      : file(std::move(file)), size(size), layer(layer), tint(tint) {}
  WorldSprite(const WorldSprite&) = default;

  std::string file;
  engine::Vec2 size{1, 1};  // world units, before the object's scale
  engine::Vec2 offset{};    // from the object's position
  int layer = 0;
  engine::Color tint{1, 1, 1, 1};
  bool flipX = false;
  // Pictures code may switch `file` to (the ball skins): ready with the scene like `file`.
  std::vector<std::string> alternateFiles;

  [[nodiscard]] engine::Color GetColor() const override { return tint; }
  void SetColor(engine::Color color) override { tint = color; }
  void ListPictures(std::vector<engine::PictureUse>& out) const override;

 protected:
  void LateUpdate() override;
};
