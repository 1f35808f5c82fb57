/*
 * Draws one UI picture and lists the pictures it may need. Draw settles the rect first (canvas
 * mapping, then aspect), skips what is out of sight, and then takes one of three ways: radial
 * polygons, a plain rectangle, or a sprite. ListPictures reports the same files through UseOf,
 * which works out their size from the frame and the declared picture size.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/PictureRaster.h"
#include "engine/render/Rasterizer.h"
#include "engine/window/Window.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The largest rect of the image's aspect ratio centred in `rect`.
CanvasRect FitAspect(const CanvasRect& rect, Vec2 imageSize) {
  if (imageSize.x <= 0 || imageSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  // The smaller ratio wins, so neither side sticks out. A 100x50 image in a 200x200 rect gets
  // min(2, 4) = 2, becomes 200x100 and sits 50 below the top.
  const float scale = std::min(rect.width / imageSize.x, rect.height / imageSize.y);
  const Vec2 size = imageSize * scale;
  return {rect.x + (rect.width - size.x) / 2, rect.y + (rect.height - size.y) / 2, size.x, size.y};
}

Vec2 Center(const CanvasRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

void UiImage::Draw(const UiDrawContext& context) {
  const Color tint = DrawnColor();
  if (tint.a <= 0) return;
  const std::string& file = ShownSprite();
  CanvasRect rect = context.frame.CanvasRectangle();
  if (preserveAspect && !file.empty() && context.window && context.window->Ok()) {
    // If no natural size is found, the sprite fills the whole rect.
    if (const auto size = context.window->GetRasterizer().Sprites().NaturalSize(file)) rect = FitAspect(rect, *size);
  }
  // Rows of a long list scrolled out of view cost nothing to draw.
  if (IsEmpty(rect) || IsEmpty(Intersect(rect, context.layer.clip))) return;
  // A copy, because a partial fill narrows the clip below for this image alone.
  DrawLayer layer = context.layer;

  if (fillMethod == FillMethod::Radial360) {
    for (auto& piece : RadialFillPolygons(rect, fillOrigin, fillClockwise, fillAmount, fillInnerRatio)) {
      context.painter.FillPolygon({.points = std::move(piece), .color = tint}, layer);
    }
    return;
  }
  CanvasRect shown = rect;
  if (fillMethod != FillMethod::None) {
    shown = LinearFillRect(rect, fillMethod, fillOrigin, fillAmount);
    if (IsEmpty(shown)) return;
  }
  if (file.empty()) {
    // The radius is in reference pixels, so it follows the frame's scale; abs keeps it positive in
    // a flipped frame. A radius of 12 at scale.y -2 gives 24.
    const float radius = cornerRadius * std::abs(context.frame.scale.y);
    context.painter.FillRect(
        {.center = Center(shown), .size = {shown.width, shown.height}, .color = tint, .cornerRadius = radius}, layer);
    return;
  }
  if (fillMethod != FillMethod::None) {
    // The sprite is still drawn at its full rect and only cut by the clip, so a half-filled bar
    // shows half the picture, not a squeezed one.
    layer.clip = Intersect(layer.clip, shown);
    if (IsEmpty(layer.clip)) return;  // an empty clip would mean no clip at all
  }
  context.painter.DrawSprite({.file = file, .center = Center(rect), .size = {rect.width, rect.height}, .tint = tint}, layer);
}

}  // namespace engine

namespace engine {

PictureUse UiImage::UseOf(const std::string& file) const {
  CanvasRect rect = RectTransform::FrameOf(GetGameObject()).CanvasRectangle();
  if (preserveAspect) {
    // Needs no window, unlike the natural size Draw asks the rasterizer for.
    if (const auto size = DeclaredPictureSize(file)) rect = FitAspect(rect, *size);
  }
  // A panel shrunk to nothing at rest (it pops in) draws at its own size's scale.
  if (IsEmpty(rect)) return {file, DrawSpace::Canvas, {}};
  return {file, DrawSpace::Canvas, {rect.width, rect.height}};
}

void UiImage::ListPictures(std::vector<PictureUse>& out) const {
  if (fillMethod == FillMethod::Radial360) return;  // a flat shape
  // The base sprite is listed even while an override hides it, since clearing the override shows
  // it again.
  if (!sprite.empty()) out.push_back(UseOf(sprite));
  if (!overrideSprite_.empty()) out.push_back(UseOf(overrideSprite_));
  for (const std::string& file : alternateSprites) {
    if (!file.empty()) out.push_back(UseOf(file));
  }
}

}  // namespace engine
