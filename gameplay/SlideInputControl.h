#pragma once
// Turns a one-finger horizontal slide on the play area into one number: the finger's travel
// since it touched down, on a 750-pixel-wide reference screen, positive to the right. The
// mouse and touches arrive as the engine's pointer events (below the UI's); the touch area
// is the canvas: sliding off it into the letterbox bars ends the slide as lifting the finger
// does, and a press in the bars does not start one.
//
// Two more ways to slide, for a keyboard and a game pad:
//   keys: the left and right arrow keys, or a pad's d-pad, drive the travel at a steady speed
//     while held, and the slide ends when they are let go;
//   stick: a pad's left stick, once moved, points where the basket goes: StickTarget() is
//     -1 at the court's left end to 1 at its right end (0, the stick at rest, is the middle),
//     until a finger or the keys take over. Its travel reads as the stick's push (a push to
//     the right is a slide to the right).
// A slide that takes over from another keeps its travel running, so the basket never jumps.
#include <optional>

#include "engine/core/Input.h"
#include "framework/MySingletonMono.h"

class SlideInputControl : public MySingletonMono<SlideInputControl> {
 public:
  static constexpr float kReferenceWidth = 750;
  static constexpr int kPointerPriority = -100;  // below every UI widget
  static constexpr float kKeySpeed = 840;        // reference pixels per second while a key is held
  static constexpr float kStickTravel = kReferenceWidth / 2;  // the travel of a full push

  // What slides besides a pointer (the numbers are kept in replays).
  enum class HeldSlide { None = 0, Keys = 1, Stick = 2 };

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

  // While the stick slides: where it points, -1 (the court's left end) to 1 (its right end).
  [[nodiscard]] std::optional<float> StickTarget() const;

  // Who is sliding (-1: no pointer) and whether the keys or the stick are; a replay restores it.
  [[nodiscard]] int SlidingPointer() const { return pointer_; }
  [[nodiscard]] HeldSlide Held() const { return held_; }
  [[nodiscard]] bool KeySliding() const { return held_ == HeldSlide::Keys; }
  void RestoreSlider(int pointer, HeldSlide held) {
    pointer_ = pointer;
    held_ = held;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // A new slide that carries on the travel of one already down.
  void TakeOver(HeldSlide by);

  int handler_ = 0;
  int pointer_ = -1;  // the pointer that is sliding, -1 for none
  HeldSlide held_ = HeldSlide::None;
};
