#pragma once
// The drawing API of a frame. Anything may submit draws during the frame (usually in
// LateUpdate or a Draw hook); the window renders them together after the Draw phase, by
// layer, then order, then submission, and starts the next frame empty. World draws go through
// the window's camera as it is when the frame is rendered.
//
//   painter.FillCircle({.center = {0, 1}, .radius = 0.25f, .color = Color::Hex(0xff8800)});
//   painter.DrawText({.text = "Score", .position = {375, 80}, .size = 48},
//                    {.space = DrawSpace::Canvas, .layer = 100});
#include "engine/render/DrawList.h"
#include "engine/render/DrawTypes.h"

namespace engine {

class Painter {
 public:
  void FillRect(const RectDraw& rect, DrawLayer layer = {}) { list_.Add(layer, rect); }
  void FillCircle(const CircleDraw& circle, DrawLayer layer = {}) { list_.Add(layer, circle); }
  void DrawLine(const LineDraw& line, DrawLayer layer = {}) { list_.Add(layer, line); }
  void FillPolygon(PolygonDraw polygon, DrawLayer layer = {}) { list_.Add(layer, std::move(polygon)); }
  void DrawSprite(SpriteDraw sprite, DrawLayer layer = {}) { list_.Add(layer, std::move(sprite)); }
  void DrawText(TextDraw text, DrawLayer layer = {}) { list_.Add(layer, std::move(text)); }
  // Draws the layers of `group` through a cached texture this frame (see LayerGroup).
  void CacheLayers(const LayerGroup& group) { list_.AddGroup(group); }

  [[nodiscard]] const DrawList& Pending() const { return list_; }
  // The window takes the frame's draws when it renders them.
  void Clear() { list_.Clear(); }

 private:
  DrawList list_;
};

}  // namespace engine
