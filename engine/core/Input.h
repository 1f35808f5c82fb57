#pragma once
// Pointer, key and game pad input. Producers (the window, the pads, a bot, a test) push
// events; once per frame the App dispatches them. Pointer handlers run in priority order, highest first, and the
// first that returns true consumes the event: the UI canvas registers above the play area,
// so widgets see a press before the court does. A key press a handler consumed does not
// reach the polled key state (GetKey, GetKeyDown) either; a release always does, so no key
// stays held. Pad buttons work like keys (a press a handler consumed stays out of the polled
// state); pad axes only change the polled state.
//
// Two kinds stay outside the taped frame, being the desktop's rather than the run's: a file
// dropped on the window (its path) and text typed (UTF-8, as the system composed it). They
// go to their own handlers the same way, after the frame's other events; a playback source
// does not replace them.
//
// A tap sees every frame's events as they are dispatched (a replay records them); a
// playback source replaces the frame's live events with its own (a replay plays them back),
// so either way the events reach the game through the same path.
//
// Pointer positions are in canvas reference pixels: x 0..750 left to right, y 0..1334 top
// to bottom, whatever the window's size (the window maps its letterboxed pixels).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

// When an event happened: `age` is how long before the frame that delivers it, in seconds of
// real time. The window gives what the system stamped (input that arrived while the last
// frame ran is up to a frame old); events made by code happen as they are delivered (0). A
// frame's own clock puts it back on a time line, so taped input plays back the same.
struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int pointerId = 0;  // 0 is the mouse; touches count from 1
  Vec2 position;      // canvas reference pixels
  double age = 0;
  bool operator==(const PointerEvent&) const = default;
};

// New keys go before Count: replays store a key by its number.
enum class Key {
  Unknown,
  Escape, Enter, Space, Backspace, Tab, Backquote,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Shift,  // either shift key
  Count
};

// A game pad's controls in the usual layout (A at the bottom of the four face buttons).
// Pads are numbered by the window's pad layer; the numbers only tell pads apart.
enum class PadButton : std::uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct PadButtonEvent {
  int pad = 0;
  PadButton button = PadButton::A;
  bool down = true;
  bool operator==(const PadButtonEvent&) const = default;
};

// A stick's position on one axis, -1 (left, up) to 1 (right, down), 0 inside its dead zone;
// a trigger's from 0 (released) to 1.
struct PadAxisEvent {
  int pad = 0;
  PadAxis axis = PadAxis::LeftX;
  float value = 0;
  bool operator==(const PadAxisEvent&) const = default;
};

// A scroll of the mouse wheel (or a two-finger scroll) over the canvas.
struct WheelEvent {
  Vec2 position;  // canvas reference pixels, where the pointer was
  Vec2 delta;     // in wheel notches; x > 0 scrolls right, y > 0 scrolls up (away from the user)
  bool operator==(const WheelEvent&) const = default;
};

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;
  bool repeat = false;
  double age = 0;
  bool operator==(const KeyEvent&) const = default;
};

// The events of one frame, in the order each kind is delivered.
struct InputFrame {
  std::vector<KeyEvent> keys;
  std::vector<PointerEvent> pointers;
  std::vector<WheelEvent> wheels;
  std::vector<PadButtonEvent> padButtons;
  std::vector<PadAxisEvent> padAxes;
  [[nodiscard]] bool Empty() const {
    return keys.empty() && pointers.empty() && wheels.empty() && padButtons.empty() && padAxes.empty();
  }
  bool operator==(const InputFrame&) const = default;
};

// What stays held between frames: the keys down, the pointer, the pad buttons down and the
// pad axes away from rest (oldest move first), as a replay starts from it.
struct InputHeld {
  std::vector<Key> keys;
  bool pointer = false;
  Vec2 pointerPosition;
  std::vector<PadButtonEvent> padButtons;
  std::vector<PadAxisEvent> padAxes;
  bool operator==(const InputHeld&) const = default;
};

class Input {
 public:
  using PointerHandler = std::function<bool(const PointerEvent&)>;
  using KeyHandler = std::function<bool(const KeyEvent&)>;
  using WheelHandler = std::function<bool(const WheelEvent&)>;
  using PadButtonHandler = std::function<bool(const PadButtonEvent&)>;
  using DropHandler = std::function<bool(const std::string& path)>;
  using TextHandler = std::function<bool(const std::string& text)>;

  void PushPointer(const PointerEvent& event) { queued_.pointers.push_back(event); }
  void PushKey(const KeyEvent& event) { queued_.keys.push_back(event); }
  void PushWheel(const WheelEvent& event) { queued_.wheels.push_back(event); }
  void PushPadButton(const PadButtonEvent& event) { queued_.padButtons.push_back(event); }
  void PushPadAxis(const PadAxisEvent& event) { queued_.padAxes.push_back(event); }
  void PushDrop(std::string path) { drops_.push_back(std::move(path)); }
  void PushText(std::string text) { texts_.push_back(std::move(text)); }

  using Tap = std::function<void(const InputFrame&)>;
  using Playback = std::function<InputFrame(InputFrame live)>;
  // Sees each frame's events just before they are delivered; null removes it.
  void SetTap(Tap tap) { tap_ = std::move(tap); }
  // Given each frame's live events, returns the events to deliver instead; null removes it.
  void SetPlayback(Playback playback) { playback_ = std::move(playback); }
  [[nodiscard]] bool PlayingBack() const { return static_cast<bool>(playback_); }

  int AddPointerHandler(int priority, PointerHandler handler);
  int AddKeyHandler(int priority, KeyHandler handler);
  int AddWheelHandler(int priority, WheelHandler handler);
  int AddPadButtonHandler(int priority, PadButtonHandler handler);
  int AddDropHandler(int priority, DropHandler handler);
  int AddTextHandler(int priority, TextHandler handler);
  void RemoveHandler(int id);

  // Delivers the queued events (keys, pad buttons, pad axes, pointers, then wheel scrolls);
  // also updates the per-frame key, pad and pointer state.
  void Dispatch();

  [[nodiscard]] bool GetKey(Key key) const { return held_[Index(key)]; }
  [[nodiscard]] bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  [[nodiscard]] bool GetKeyUp(Key key) const { return released_[Index(key)]; }
  [[nodiscard]] bool PointerHeld() const { return pointerHeld_; }
  [[nodiscard]] Vec2 PointerPosition() const { return pointerPosition_; }
  // Held on any pad; went down this frame on a pad that did not hold it.
  [[nodiscard]] bool GetPadButton(PadButton button) const;
  [[nodiscard]] bool GetPadButtonDown(PadButton button) const { return padPressed_[PadIndex(button)]; }
  // The axis of the pad that moved it last (several pads: the newest move wins); 0 at rest.
  [[nodiscard]] float GetPadAxis(PadAxis axis) const;
  // Whether a pad moved this axis this frame (to any value, rest included).
  [[nodiscard]] bool PadAxisMoved(PadAxis axis) const {
    return static_cast<size_t>(axis) < kPadAxes && padMoved_[static_cast<size_t>(axis)];
  }
  [[nodiscard]] InputHeld Held() const;
  // Sets what is held without sending any event (no key counts as pressed this frame).
  void RestoreHeld(const InputHeld& held);

 private:
  static constexpr size_t Index(Key key) { return static_cast<size_t>(key); }
  static constexpr size_t PadIndex(PadButton button) { return static_cast<size_t>(button); }
  static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
  static constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);
  void ApplyPadAxis(const PadAxisEvent& event);

  template <class Handler>
  struct Entry {
    int id;
    int priority;
    Handler handler;
  };

  InputFrame queued_;
  Tap tap_;
  Playback playback_;
  std::vector<Entry<PointerHandler>> pointerHandlers_;
  std::vector<Entry<KeyHandler>> keyHandlers_;
  std::vector<Entry<WheelHandler>> wheelHandlers_;
  std::vector<Entry<PadButtonHandler>> padButtonHandlers_;
  std::vector<Entry<DropHandler>> dropHandlers_;
  std::vector<Entry<TextHandler>> textHandlers_;
  std::vector<std::string> drops_;
  std::vector<std::string> texts_;
  int nextId_ = 1;
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
  std::array<bool, static_cast<size_t>(Key::Count)> released_{};
  bool pointerHeld_ = false;
  Vec2 pointerPosition_;
  std::vector<PadButtonEvent> padHeld_;  // the buttons down, one entry per pad and button
  std::array<bool, kPadButtons> padPressed_{};
  std::array<bool, kPadAxes> padMoved_{};
  std::vector<PadAxisEvent> padAxes_;  // the axes away from rest, oldest move first
};

}  // namespace engine
