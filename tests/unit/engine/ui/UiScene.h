#pragma once
// A headless App with one canvas, and helpers to build widgets and press the pointer at
// reference coordinates.
#include "engine/core/App.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"

namespace ui_test {

// A rect pinned by its top-left corner at `topLeft` of its parent, `size` big.
inline engine::RectTransform& Place(engine::GameObject& object, engine::Vec2 topLeft, engine::Vec2 size) {
  auto& rect = engine::RectTransform::Of(object);
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0, 0};
  rect.anchoredPosition = topLeft;
  rect.sizeDelta = size;
  return rect;
}

class UiScene {
 public:
  explicit UiScene(engine::AppSettings settings = {}) : app_(settings) {}

  engine::App& App() { return app_.App(); }
  testing_support::HeadlessApp& Headless() { return app_; }

  engine::Canvas& MakeCanvas(const char* name = "Canvas", int sortOrder = 0) {
    auto& canvas = app_.World().CreateObject(name).AddComponent<engine::Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
  }
  engine::GameObject& Make(const char* name, engine::GameObject& parent, engine::Vec2 topLeft, engine::Vec2 size) {
    auto& object = app_.World().CreateObject(name, &parent);
    Place(object, topLeft, size);
    return object;
  }

  void Pointer(engine::PointerPhase phase, engine::Vec2 at, int id = 0) {
    App().GetInput().PushPointer({.phase = phase, .pointerId = id, .position = at});
    app_.RunFrames(1);
  }
  void Down(engine::Vec2 at) { Pointer(engine::PointerPhase::Down, at); }
  void Move(engine::Vec2 at) { Pointer(engine::PointerPhase::Move, at); }
  void Up(engine::Vec2 at) { Pointer(engine::PointerPhase::Up, at); }
  void Tap(engine::Vec2 at) {
    Down(at);
    Up(at);
  }

 private:
  testing_support::HeadlessApp app_;
};

}  // namespace ui_test
