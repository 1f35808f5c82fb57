#pragma once
// Turns a one-finger horizontal slide on the play area into one number: the finger's travel
// since it touched down, on a 750-pixel-wide reference screen, positive to the right. The
// mouse and touches arrive as the engine's pointer events (below the UI's); the left and
// right arrow keys drive the same value while held, as a keyboard alternative. The touch
// area is the canvas: sliding off it into the letterbox bars ends the slide as lifting the
// finger does, and a press in the bars does not start one.
#include "engine/core/Input.h"
#include "framework/MySingletonMono.h"

class SlideInputControl : public MySingletonMono<SlideInputControl> {
 public:
  static constexpr float kReferenceWidth = 750;
  static constexpr int kPointerPriority = -100;  // below every UI widget
  static constexpr float kKeySpeed = 840;        // reference pixels per second while a key is held

  float valueX_begin = 0;
  float valueX_delta = 0;
  bool isDown = false;

  // The travel of a pointer at screen x `x` that went down at `begin` on a screen
  // `screenWidth` pixels wide, scaled to the reference width.
  [[nodiscard]] static float SlideDelta(float x, float begin, float screenWidth);

  void OnPointerDown(float x);
  void OnDrag(float x, float screenWidth = kReferenceWidth);
  void OnPointerUp();

  // Whether a pointer event is taken by the play area.
  bool HandlePointer(const engine::PointerEvent& event);

  // Who is sliding (-1: no pointer) and whether the arrow keys are; a replay restores it.
  [[nodiscard]] int SlidingPointer() const { return pointer_; }
  [[nodiscard]] bool KeySliding() const { return keySlide_; }
  void RestoreSlider(int pointer, bool keySlide) {
    pointer_ = pointer;
    keySlide_ = keySlide;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int handler_ = 0;
  int pointer_ = -1;  // the pointer that is sliding, -1 for none
  bool keySlide_ = false;
};
