#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/Rasterizer.h"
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

std::optional<float> Label::FitSize(const UiDrawContext& context, const CanvasRect& rect, float scale, bool mayWait) {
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
  // Another label of the same text and look in a box of the same size (a screen built again)
  // has found the size already.
  TextCache& texts = context.window->GetRasterizer().Texts();
  const std::string key = Concat(font, '\x1f', text, '\x1f', fontSize, '\x1f', minFontSize, '\x1f', outlineWidth, '\x1f',
                                 wrap ? 1 : 0, '\x1f', std::lround(rectSize.x * 100), '\x1f', std::lround(rectSize.y * 100),
                                 '\x1f', windowScale);
  float best = 0;
  if (const auto known = texts.FittedSize(key)) {
    best = *known * scale;
  } else {
    if (mayWait && !texts.MayMeasureFaintText()) return std::nullopt;
    best = SearchFit(context, rect, scale);
    texts.RememberFit(key, best / scale);
  }
  fitText_ = text;
  fitRect_ = rectSize;
  fitFor_ = fontSize;
  fitWindowScale_ = windowScale;
  fitSize_ = best / scale;
  return best;
}

float Label::SearchFit(const UiDrawContext& context, const CanvasRect& rect, float scale) const {
  const float full = fontSize * scale;
  const auto measure = [&](float size) { return context.window->MeasureText(Describe(rect, size, scale), DrawSpace::Canvas); };
  const auto fitsIn = [&](Vec2 measured) { return measured.x <= rect.width + 0.5f && measured.y <= rect.height + 0.5f; };
  const Vec2 atFull = measure(full);
  if (fitsIn(atFull)) return full;
  // The largest size that fits lies between `low` (the smallest allowed, used even when it
  // does not fit) and `high` (known not to fit).
  float low = std::min(full, minFontSize * scale);
  float high = full;
  // Measures `size` (strictly between the two) and moves a bound to it; true if it fits.
  const auto probe = [&](float size) {
    const bool fits = fitsIn(measure(size));
    (fits ? low : high) = size;
    return fits;
  };
  // Text grows about in proportion to its size (wrapped text in area): the first guess is the
  // size that would just fit if it grew exactly so. From there steps of half a pixel, doubling,
  // bracket the answer, usually in two or three measurements where halving the range takes seven.
  const float widthRatio = atFull.x > 0 ? (rect.width + 0.5f) / atFull.x : 1.0f;
  const float heightRatio = atFull.y > 0 ? (rect.height + 0.5f) / atFull.y : 1.0f;
  const float ratio = wrap ? std::min(widthRatio, std::sqrt(heightRatio)) : std::min(widthRatio, heightRatio);
  const float guess = std::floor(full * ratio * 2) / 2;
  bool upward = guess <= low;
  if (guess > low && guess < high) upward = probe(guess);
  for (float step = 0.5f; high - low > 0.5f; step *= 2) {
    const float next = upward ? low + step : high - step;
    if (next <= low || next >= high || probe(next) != upward) break;
  }
  // Whole reference pixels are fine enough for a font size.
  while (high - low > 0.5f) probe((low + high) / 2);
  return low;
}

void Label::Draw(const UiDrawContext& context) {
  if (text.empty() || DrawnColor().a <= 0) return;
  const CanvasRect rect = context.frame.CanvasRectangle();
  const float scale = std::abs(context.frame.scale.y);
  if (scale <= 0) return;
  // A quarter visible or less (a screen fading in), it may wait a frame for its fitting.
  const std::optional<float> size = FitSize(context, rect, scale, DrawnColor().a <= 0.25f);
  if (!size) return;
  drawnSize_ = *size;
  context.painter.DrawText(Describe(rect, drawnSize_, scale), context.layer);
}

}  // namespace engine
