#pragma once
// The input the GUI receives, handed out one step per frame (engine-internal). A GUI that
// samples its input once a frame misses a press released in the same frame and sees a press
// at the place the pointer moved to next; so each frame takes events in order only up to the
// first that would change the button (or a key) a second time, or move the pointer after the
// button changed, and the rest waits for the next frame. Typed text waits behind a key change
// for the same reason (so "ab", Backspace, "c" types "ac").
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GuiInputEvent {
  enum class Kind { Pointer, Hover, Wheel, Key, Text };
  Kind kind = Kind::Pointer;
  Vec2 position;      // Pointer, Hover, Wheel: window pixels
  bool down = false;  // Pointer: the button is held after it; Key: pressed
  Vec2 wheel;         // Wheel: notches (y > 0 scrolls up)
  int key = 0;        // Key: the platform's key code
  int modifiers = 0;  // Key: GuiModifier bits held with it
  std::string text;   // Text: UTF-8
};

enum GuiModifier : int { kGuiShift = 1, kGuiControl = 2, kGuiAlt = 4, kGuiSuper = 8 };

// One frame's share of the input.
struct GuiInputFrame {
  std::optional<Vec2> pointer;  // where the pointer is (unknown before the first event)
  bool down = false;            // the button is held
  Vec2 wheel;
  std::vector<std::pair<int, bool>> keys;  // key code, pressed
  int modifiers = 0;
  std::string text;
};

class GuiInputQueue {
 public:
  // Beyond this many waiting events the oldest are dropped (a stalled GUI).
  static constexpr size_t kLimit = 512;

  void Push(GuiInputEvent event);
  // Takes this frame's events (see the top of the file); the button, the pointer and the
  // modifiers carry over from frame to frame.
  [[nodiscard]] GuiInputFrame Next();
  // Forgets waiting events; a held button is released.
  void Clear();
  [[nodiscard]] bool Empty() const { return events_.empty(); }

 private:
  std::deque<GuiInputEvent> events_;
  std::optional<Vec2> pointer_;
  bool down_ = false;
  int modifiers_ = 0;
};

}  // namespace engine
