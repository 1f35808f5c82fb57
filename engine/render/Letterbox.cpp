/*
 * Works out the fit once, in the constructor; the conversions use the unrounded offset, so they
 * undo each other up to float error.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  scale_ = std::min(width_ / kReferenceSize.x, height_ / kReferenceSize.y);
  const Vec2 size = kReferenceSize * scale_;
  offset_ = {(width_ - size.x) / 2, (height_ - size.y) / 2};
  // Both edges are rounded and the size is their difference. A 751 x 1334 window has scale 1 and
  // offset 0.5: left 1, right 751, width 750.
  const int left = static_cast<int>(std::lround(offset_.x));
  const int top = static_cast<int>(std::lround(offset_.y));
  viewport_ = {left, top, static_cast<int>(std::lround(offset_.x + size.x)) - left,
               static_cast<int>(std::lround(offset_.y + size.y)) - top};
}

Vec2 Letterbox::ToReference(Vec2 pixel) const { return (pixel - offset_) * (1 / scale_); }

Vec2 Letterbox::ToPixels(Vec2 reference) const { return offset_ + reference * scale_; }

bool Letterbox::OnCanvas(Vec2 pixel) const {
  const Vec2 r = ToReference(pixel);
  return r.x >= 0 && r.y >= 0 && r.x <= kReferenceSize.x && r.y <= kReferenceSize.y;
}

}  // namespace engine
