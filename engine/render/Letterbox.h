#pragma once
// Fits the portrait canvas (750 x 1334 reference pixels) into a window of any size: one
// uniform scale, centred, with bars on the two sides the canvas does not fill. Converts
// between window pixels and reference pixels (both with y pointing down).
#include "engine/core/Math.h"

namespace engine {

inline constexpr Vec2 kReferenceSize{750, 1334};

// A pixel rectangle of the window (x, y: top-left corner).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

class Letterbox {
 public:
  Letterbox() : Letterbox(static_cast<int>(kReferenceSize.x), static_cast<int>(kReferenceSize.y)) {}
  // A window of `width` x `height` pixels; sizes below 1 count as 1.
  Letterbox(int width, int height);

  [[nodiscard]] int WindowWidth() const { return width_; }
  [[nodiscard]] int WindowHeight() const { return height_; }
  // Window pixels per reference pixel.
  [[nodiscard]] float Scale() const { return scale_; }
  // Where the canvas lies in the window, rounded to whole pixels.
  [[nodiscard]] PixelRect Viewport() const { return viewport_; }

  [[nodiscard]] Vec2 ToReference(Vec2 pixel) const;
  [[nodiscard]] Vec2 ToPixels(Vec2 reference) const;
  // Whether a window pixel lies on the canvas (not on a bar).
  [[nodiscard]] bool OnCanvas(Vec2 pixel) const;

 private:
  int width_;
  int height_;
  float scale_;
  Vec2 offset_;  // window pixel of the canvas's top-left corner
  PixelRect viewport_;
};

}  // namespace engine
