#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/window/Window.h"

namespace engine {

TextDraw Label::Describe(const CanvasRect& rect, float size, float scale) const {
  Vec2 at{rect.x + rect.width / 2, rect.y + rect.height / 2};
  if (alignment == TextAlign::Left) at.x = rect.x;
  if (alignment == TextAlign::Right) at.x = rect.x + rect.width;
  if (verticalAlignment == TextAnchor::Top) at.y = rect.y;
  if (verticalAlignment == TextAnchor::Bottom) at.y = rect.y + rect.height;
  const Color tint = DrawnColor();
  return {.text = text,
          .position = at,
          .size = size,
          .color = tint,
          .align = alignment,
          .anchor = verticalAlignment,
          .wrapWidth = wrap ? rect.width : 0,
          .outline = outlineWidth * scale,
          .outlineColor = outlineColor.WithAlpha(outlineColor.a * tint.a),
          .font = font};
}

float Label::FitSize(const UiDrawContext& context, const CanvasRect& rect, float scale) {
  const float full = fontSize * scale;
  if (!bestFit || !context.window || !context.window->Ok()) return full;
  // Kept in the label's own units: a scale tween on a panel scales the fit with it, so it is
  // not searched for again every frame of the tween. Text is rasterised at whole window
  // pixels, so what fits changes with the window's scale.
  const Vec2 rectSize{rect.width / scale, rect.height / scale};
  const float windowScale = context.window->GetLetterbox().Scale();
  const auto near = [](float a, float b) { return std::abs(a - b) <= 1e-3f * std::max(std::abs(a), std::abs(b)); };
  if (fitText_ == text && near(fitRect_.x, rectSize.x) && near(fitRect_.y, rectSize.y) && fitFor_ == fontSize &&
      fitWindowScale_ == windowScale) {
    return fitSize_ * scale;
  }
  const auto fits = [&](float size) {
    const Vec2 measured = context.window->MeasureText(Describe(rect, size, scale), DrawSpace::Canvas);
    return measured.x <= rect.width + 0.5f && measured.y <= rect.height + 0.5f;
  };
  float best = std::min(full, minFontSize * scale);
  if (fits(full)) {
    best = full;
  } else {
    // Whole reference pixels are fine enough for a font size.
    float low = best;
    float high = full;
    while (high - low > 0.5f) {
      const float mid = (low + high) / 2;
      if (fits(mid)) low = mid; else high = mid;
    }
    best = low;
  }
  fitText_ = text;
  fitRect_ = rectSize;
  fitFor_ = fontSize;
  fitWindowScale_ = windowScale;
  fitSize_ = best / scale;
  return best;
}

void Label::Draw(const UiDrawContext& context) {
  if (text.empty() || DrawnColor().a <= 0) return;
  const CanvasRect rect = context.frame.CanvasRectangle();
  const float scale = std::abs(context.frame.scale.y);
  if (scale <= 0) return;
  drawnSize_ = FitSize(context, rect, scale);
  context.painter.DrawText(Describe(rect, drawnSize_, scale), context.layer);
}

}  // namespace engine
