/*
 * Queues GUI input and releases it frame by frame. Next offers events from the front to a lambda
 * that applies or refuses each, and stops at the first refusal so their order holds; the button,
 * pointer and modifiers persist in members between calls.
 */
#include "engine/gui/GuiInputQueue.h"

namespace engine {

void GuiInputQueue::Push(GuiInputEvent event) {
  events_.push_back(std::move(event));
  while (events_.size() > kLimit) events_.pop_front();
}

GuiInputFrame GuiInputQueue::Next() {
  bool buttonChanged = false;
  bool keyChanged = false;
  bool typed = false;
  GuiInputFrame frame;
  // Applies the event to this frame, or answers false when it must wait for the next one.
  const auto take = [&](const GuiInputEvent& event) {
    switch (event.kind) {
      case GuiInputEvent::Kind::Pointer:
        // A press and release queued together take two frames: the first reports down, the second
        // up.
        if (event.down != down_) {
          if (buttonChanged || keyChanged) return false;
          buttonChanged = true;
          down_ = event.down;
        } else if (buttonChanged) {
          return false;
        }
        pointer_ = event.position;
        return true;
      case GuiInputEvent::Kind::Hover:
        if (buttonChanged) return false;
        // While the button is held, only Pointer events move the pointer.
        if (!down_) pointer_ = event.position;
        return true;
      case GuiInputEvent::Kind::Wheel:
        if (buttonChanged) return false;
        if (!down_) pointer_ = event.position;
        frame.wheel = frame.wheel + event.wheel;
        return true;
      case GuiInputEvent::Kind::Key:
        // Text already taken holds a key back too, so a Backspace after "ab" acts in the next
        // frame.
        if (buttonChanged || keyChanged || typed) return false;
        keyChanged = true;
        modifiers_ = event.modifiers;
        frame.keys.emplace_back(event.key, event.down);
        return true;
      case GuiInputEvent::Kind::Text:
        if (keyChanged) return false;
        typed = true;
        frame.text += event.text;
        return true;
    }
    return true;
  };
  while (!events_.empty() && take(events_.front())) events_.pop_front();
  frame.pointer = pointer_;
  frame.down = down_;
  frame.modifiers = modifiers_;
  return frame;
}

void GuiInputQueue::Clear() {
  events_.clear();
  down_ = false;
}

}  // namespace engine
