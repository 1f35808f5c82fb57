#pragma once
// Pointer and key input. Producers (the window, a bot, a test) push events; once per frame
// the App dispatches them. Pointer handlers run in priority order, highest first, and the
// first that returns true consumes the event: the UI canvas registers above the play area,
// so widgets see a press before the court does. A key press a handler consumed does not
// reach the polled key state (GetKey, GetKeyDown) either; a release always does, so no key
// stays held.
//
// Pointer positions are in canvas reference pixels: x 0..750 left to right, y 0..1334 top
// to bottom, whatever the window's size (the window maps its letterboxed pixels).
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int pointerId = 0;  // 0 is the mouse; touches count from 1
  Vec2 position;      // canvas reference pixels
};

enum class Key {
  Unknown,
  Escape, Enter, Space, Backspace, Tab, Backquote,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};

// A scroll of the mouse wheel (or a two-finger scroll) over the canvas.
struct WheelEvent {
  Vec2 position;  // canvas reference pixels, where the pointer was
  Vec2 delta;     // in wheel notches; x > 0 scrolls right, y > 0 scrolls up (away from the user)
};

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;
  bool repeat = false;
};

class Input {
 public:
  using PointerHandler = std::function<bool(const PointerEvent&)>;
  using KeyHandler = std::function<bool(const KeyEvent&)>;
  using WheelHandler = std::function<bool(const WheelEvent&)>;

  void PushPointer(const PointerEvent& event) { pointerQueue_.push_back(event); }
  void PushKey(const KeyEvent& event) { keyQueue_.push_back(event); }
  void PushWheel(const WheelEvent& event) { wheelQueue_.push_back(event); }

  int AddPointerHandler(int priority, PointerHandler handler);
  int AddKeyHandler(int priority, KeyHandler handler);
  int AddWheelHandler(int priority, WheelHandler handler);
  void RemoveHandler(int id);

  // Delivers the queued events (keys, then pointers, then wheel scrolls); also updates the
  // per-frame key and pointer state.
  void Dispatch();

  [[nodiscard]] bool GetKey(Key key) const { return held_[Index(key)]; }
  [[nodiscard]] bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  [[nodiscard]] bool GetKeyUp(Key key) const { return released_[Index(key)]; }
  [[nodiscard]] bool PointerHeld() const { return pointerHeld_; }
  [[nodiscard]] Vec2 PointerPosition() const { return pointerPosition_; }

 private:
  static constexpr size_t Index(Key key) { return static_cast<size_t>(key); }

  template <class Handler>
  struct Entry {
    int id;
    int priority;
    Handler handler;
  };

  std::vector<PointerEvent> pointerQueue_;
  std::vector<KeyEvent> keyQueue_;
  std::vector<WheelEvent> wheelQueue_;
  std::vector<Entry<PointerHandler>> pointerHandlers_;
  std::vector<Entry<KeyHandler>> keyHandlers_;
  std::vector<Entry<WheelHandler>> wheelHandlers_;
  int nextId_ = 1;
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
  std::array<bool, static_cast<size_t>(Key::Count)> released_{};
  bool pointerHeld_ = false;
  Vec2 pointerPosition_;
};

}  // namespace engine
