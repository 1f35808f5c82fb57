#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/Rasterizer.h"
#include "engine/window/Window.h"

namespace engine {
namespace {

// The largest rect of the image's aspect ratio centred in `rect`.
CanvasRect FitAspect(const CanvasRect& rect, Vec2 imageSize) {
  if (imageSize.x <= 0 || imageSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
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
    if (const auto size = context.window->GetRasterizer().Sprites().NaturalSize(file)) rect = FitAspect(rect, *size);
  }
  // Rows of a long list scrolled out of view cost nothing to draw.
  if (IsEmpty(rect) || IsEmpty(Intersect(rect, context.layer.clip))) return;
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
    const float radius = cornerRadius * std::abs(context.frame.scale.y);
    context.painter.FillRect(
        {.center = Center(shown), .size = {shown.width, shown.height}, .color = tint, .cornerRadius = radius}, layer);
    return;
  }
  if (fillMethod != FillMethod::None) {
    layer.clip = Intersect(layer.clip, shown);
    if (IsEmpty(layer.clip)) return;  // an empty clip would mean no clip at all
  }
  context.painter.DrawSprite({.file = file, .center = Center(rect), .size = {rect.width, rect.height}, .tint = tint}, layer);
}

}  // namespace engine
