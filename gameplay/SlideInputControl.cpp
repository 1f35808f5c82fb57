/*
 * Feeds one travel value, valueX_delta, from three sources that take turns: a pointer, the arrow
 * keys or d-pad, and the left stick. Pointer events come through the handler added in OnEnable,
 * while Update polls the rest and does nothing as long as a pointer slides. held_ tells whether
 * the keys or the stick own the slide, which decides if a newcomer carries the travel on or starts
 * from zero.
 */
#include "gameplay/SlideInputControl.h"

#include <algorithm>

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
  // On a screen 1500 wide, 100 pixels of travel become 50.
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
      if (held_ != HeldSlide::None && isDown) {
        // The finger carries on the keys' or the stick's travel.
        held_ = HeldSlide::None;
        // Places the start so that the travel does not jump: with 120 travelled and the finger at
        // 300 it becomes 180, and a drag to 310 then gives 130.
        valueX_begin = event.position.x - valueX_delta;
        return true;
      }
      held_ = HeldSlide::None;
      OnPointerDown(event.position.x);
      return true;
    case engine::PointerPhase::Move:
      // This also turns down later moves of a finger whose slide ended at the edge, since pointer_
      // is -1 by then.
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
  // With the handler gone the finger's Up would not arrive, so the slide is ended here.
  pointer_ = -1;
  held_ = HeldSlide::None;
  OnPointerUp();
}

// The stick's position from -1 to 1 while the stick owns the slide, and nothing while a finger or
// the keys do.
std::optional<float> SlideInputControl::StickTarget() const {
  engine::App* app = engine::App::Current();
  if (held_ != HeldSlide::Stick || !app) return std::nullopt;
  return std::clamp(app->GetInput().GetPadAxis(engine::PadAxis::LeftX), -1.0f, 1.0f);
}

void SlideInputControl::TakeOver(HeldSlide by) {
  // This holds when the keys take over from the stick: the travel is kept and the keys add to it.
  // Otherwise the slide starts at zero.
  const bool carryOn = held_ != HeldSlide::None && isDown;
  held_ = by;
  if (carryOn) return;
  OnPointerDown(0);
}

void SlideInputControl::Update() {
  engine::App* app = engine::App::Current();
  if (!app || pointer_ >= 0) return;
  const engine::Input& input = app->GetInput();
  const bool right = input.GetKey(engine::Key::Right) || input.GetPadButton(engine::PadButton::DpadRight);
  const bool left = input.GetKey(engine::Key::Left) || input.GetPadButton(engine::PadButton::DpadLeft);
  if (right || left) {
    if (held_ != HeldSlide::Keys) TakeOver(HeldSlide::Keys);
    // Both directions together cancel out: the travel stands still, but the keys keep the slide.
    const float dir = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    // Unscaled time keeps the slide's speed the same when game time is slowed; half a second of
    // holding adds 420.
    valueX_delta += dir * kKeySpeed * static_cast<float>(engine::Time::unscaledDeltaTime());
    return;
  }
  // Letting go of the keys ends their slide before the stick is looked at, so a stick taking over
  // in the same frame starts afresh.
  if (held_ == HeldSlide::Keys) {
    held_ = HeldSlide::None;
    OnPointerUp();
  }
  // The stick takes the basket when it is moved, and keeps it until something else slides.
  const float stick = input.GetPadAxis(engine::PadAxis::LeftX);
  // The stick must have moved, so one merely held off centre does not take the slide back after a
  // finger lifts.
  if (held_ != HeldSlide::Stick && stick != 0 && input.PadAxisMoved(engine::PadAxis::LeftX)) {
    TakeOver(HeldSlide::Stick);
  }
  // The stick sets the travel outright where the keys add to it, so centring it brings the travel
  // back to 0.
  if (held_ == HeldSlide::Stick) valueX_delta = stick * kStickTravel;
}
