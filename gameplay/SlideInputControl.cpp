#include "gameplay/SlideInputControl.h"

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/render/Letterbox.h"

namespace {

// The touch area is the whole canvas; the letterbox bars around it are off the area.
bool OnTouchArea(engine::Vec2 position) {
  return position.x >= 0 && position.x <= engine::kReferenceSize.x && position.y >= 0 &&
         position.y <= engine::kReferenceSize.y;
}

}  // namespace

float SlideInputControl::SlideDelta(float x, float begin, float screenWidth) {
  if (screenWidth <= 0) return 0;
  return (x - begin) * kReferenceWidth / screenWidth;
}

void SlideInputControl::OnPointerDown(float x) {
  isDown = true;
  valueX_begin = x;
  valueX_delta = 0;
}

void SlideInputControl::OnDrag(float x, float screenWidth) {
  if (!isDown) return;
  valueX_delta = SlideDelta(x, valueX_begin, screenWidth);
}

void SlideInputControl::OnPointerUp() {
  isDown = false;
  valueX_begin = 0;
  valueX_delta = 0;
}

bool SlideInputControl::HandlePointer(const engine::PointerEvent& event) {
  switch (event.phase) {
    case engine::PointerPhase::Down:
      if (pointer_ >= 0) return true;  // one finger slides; the others are ignored
      if (!OnTouchArea(event.position)) return false;
      pointer_ = event.pointerId;
      keySlide_ = false;
      OnPointerDown(event.position.x);
      return true;
    case engine::PointerPhase::Move:
      if (event.pointerId != pointer_) return false;
      if (!OnTouchArea(event.position)) {
        // Sliding off the area ends the slide as lifting the finger does; it takes a new
        // touch to slide again.
        pointer_ = -1;
        OnPointerUp();
        return true;
      }
      OnDrag(event.position.x);
      return true;
    case engine::PointerPhase::Up:
    case engine::PointerPhase::Cancel:
      if (event.pointerId != pointer_) return false;
      pointer_ = -1;
      OnPointerUp();
      return true;
  }
  return false;
}

void SlideInputControl::OnEnable() {
  if (engine::App* app = engine::App::Current()) {
    handler_ = app->GetInput().AddPointerHandler(kPointerPriority,
                                                 [this](const engine::PointerEvent& e) { return HandlePointer(e); });
  }
}

void SlideInputControl::OnDisable() {
  if (engine::App* app = engine::App::Current(); app && handler_) app->GetInput().RemoveHandler(handler_);
  handler_ = 0;
  pointer_ = -1;
  OnPointerUp();
}

void SlideInputControl::Update() {
  engine::App* app = engine::App::Current();
  if (!app || pointer_ >= 0) return;
  const engine::Input& input = app->GetInput();
  const float dir = (input.GetKey(engine::Key::Right) ? 1.0f : 0.0f) - (input.GetKey(engine::Key::Left) ? 1.0f : 0.0f);
  const bool held = input.GetKey(engine::Key::Right) || input.GetKey(engine::Key::Left);
  if (held) {
    if (!keySlide_) {
      keySlide_ = true;
      OnPointerDown(0);
    }
    valueX_delta += dir * kKeySpeed * static_cast<float>(engine::Time::unscaledDeltaTime());
  } else if (keySlide_) {
    keySlide_ = false;
    OnPointerUp();
  }
}
