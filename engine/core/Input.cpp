/*
 * Takes the events queued since the last dispatch, lets a playback source replace them and a tap
 * observe them, then hands them to handlers and updates the state that callers poll. Handler lists
 * are kept in priority order on insertion, so delivery is a plain walk that stops at the first
 * handler returning true. Dispatch clears the pressed, released and moved flags before setting
 * them anew, so these last until the next call, while held state carries over and can be saved and
 * restored.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Inserts before the first entry of lower priority: into 10, 5, 5 a new 7 lands after the 10, and
// a new 5 goes to the end.
template <class Entries, class Handler>
int Insert(Entries& entries, int id, int priority, Handler handler) {
  // Stable: among equal priorities the handler added first runs first.
  const auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.priority < priority; });
  entries.insert(at, {id, priority, std::move(handler)});
  return id;
}

// Runs handlers from a copy, so a handler may add or remove handlers; true when one consumed it.
template <class Entries, class Event>
bool Deliver(const Entries& entries, const Event& event) {
  const auto copy = entries;
  for (const auto& entry : copy) {
    if (entry.handler(event)) return true;
  }
  return false;
}

}  // namespace

int Input::AddPointerHandler(int priority, PointerHandler handler) {
  return Insert(pointerHandlers_, nextId_++, priority, std::move(handler));
}

int Input::AddKeyHandler(int priority, KeyHandler handler) {
  return Insert(keyHandlers_, nextId_++, priority, std::move(handler));
}

int Input::AddWheelHandler(int priority, WheelHandler handler) {
  return Insert(wheelHandlers_, nextId_++, priority, std::move(handler));
}

int Input::AddPadButtonHandler(int priority, PadButtonHandler handler) {
  return Insert(padButtonHandlers_, nextId_++, priority, std::move(handler));
}

int Input::AddDropHandler(int priority, DropHandler handler) {
  return Insert(dropHandlers_, nextId_++, priority, std::move(handler));
}

int Input::AddTextHandler(int priority, TextHandler handler) {
  return Insert(textHandlers_, nextId_++, priority, std::move(handler));
}

// One counter numbers the handlers of all kinds, so an id matches at most one entry and an unknown
// id changes nothing. A handler removed during a delivery can still get the event in progress, as
// that walks a copy.
void Input::RemoveHandler(int id) {
  std::erase_if(dropHandlers_, [id](const auto& e) { return e.id == id; });
  std::erase_if(textHandlers_, [id](const auto& e) { return e.id == id; });
  std::erase_if(pointerHandlers_, [id](const auto& e) { return e.id == id; });
  std::erase_if(keyHandlers_, [id](const auto& e) { return e.id == id; });
  std::erase_if(wheelHandlers_, [id](const auto& e) { return e.id == id; });
  std::erase_if(padButtonHandlers_, [id](const auto& e) { return e.id == id; });
}

bool Input::GetPadButton(PadButton button) const {
  return std::any_of(padHeld_.begin(), padHeld_.end(), [button](const PadButtonEvent& e) { return e.button == button; });
}

float Input::GetPadAxis(PadAxis axis) const {
  const auto last = std::find_if(padAxes_.rbegin(), padAxes_.rend(), [axis](const PadAxisEvent& e) { return e.axis == axis; });
  return last == padAxes_.rend() ? 0.0f : last->value;
}

// Erasing the pad's old entry before appending keeps the list in order of latest move, which lets
// GetPadAxis search from the back. Zero is not stored: with LeftX at 0.5 on pad 0 and then -0.3 on
// pad 1, the axis reads -0.3, and 0.5 again once pad 1 reports 0.
void Input::ApplyPadAxis(const PadAxisEvent& event) {
  std::erase_if(padAxes_, [&](const PadAxisEvent& e) { return e.pad == event.pad && e.axis == event.axis; });
  if (event.value != 0 && static_cast<size_t>(event.axis) < kPadAxes) padAxes_.push_back(event);
}

InputHeld Input::Held() const {
  InputHeld held{.pointer = pointerHeld_, .pointerPosition = pointerPosition_, .padButtons = padHeld_, .padAxes = padAxes_};
  for (size_t i = 0; i < held_.size(); ++i) {
    if (held_[i]) held.keys.push_back(static_cast<Key>(i));
  }
  return held;
}

void Input::RestoreHeld(const InputHeld& held) {
  held_.fill(false);
  for (const Key key : held.keys) {
    if (Index(key) < held_.size()) held_[Index(key)] = true;
  }
  pointerHeld_ = held.pointer;
  pointerPosition_ = held.pointerPosition;
  padHeld_.clear();
  for (const PadButtonEvent& button : held.padButtons) {
    if (PadIndex(button.button) < kPadButtons) padHeld_.push_back({button.pad, button.button, true});
  }
  padPressed_.fill(false);
  padMoved_.fill(false);
  padAxes_.clear();
  // Replaying the axes in their saved order also restores which pad wins a shared axis.
  for (const PadAxisEvent& axis : held.padAxes) ApplyPadAxis(axis);
}

void Input::Dispatch() {
  pressed_.fill(false);
  released_.fill(false);
  padPressed_.fill(false);
  padMoved_.fill(false);
  // Emptying the queue first makes events pushed by a handler wait for the next dispatch.
  InputFrame frame = std::exchange(queued_, {});
  if (playback_) {
    const Playback playback = playback_;  // it may remove itself
    frame = playback(std::move(frame));
  }
  if (tap_) {
    const Tap tap = tap_;
    tap(frame);
  }
  for (const KeyEvent& event : frame.keys) {
    const size_t i = Index(event.key);
    // Handlers run before the key state changes, so GetKey inside one still gives the state before
    // this event.
    const bool consumed = Deliver(keyHandlers_, event);
    if (event.down) {
      if (consumed) continue;
      if (!event.repeat && !held_[i]) pressed_[i] = true;
      held_[i] = true;
    } else {
      if (held_[i]) released_[i] = true;
      held_[i] = false;
    }
  }
  for (const PadButtonEvent& event : frame.padButtons) {
    if (PadIndex(event.button) >= kPadButtons) continue;
    const auto held = std::find_if(padHeld_.begin(), padHeld_.end(), [&](const PadButtonEvent& e) {
      return e.pad == event.pad && e.button == event.button;
    });
    const bool consumed = Deliver(padButtonHandlers_, event);
    if (event.down) {
      if (consumed || held != padHeld_.end()) continue;
      // Tested before the push below: if pad 0 holds A and pad 1 presses it too, pad 1 gets its
      // own entry but the button is not flagged as newly pressed.
      if (!GetPadButton(event.button)) padPressed_[PadIndex(event.button)] = true;
      padHeld_.push_back({event.pad, event.button, true});
    } else if (held != padHeld_.end()) {
      padHeld_.erase(held);
    }
  }
  for (const PadAxisEvent& event : frame.padAxes) {
    if (static_cast<size_t>(event.axis) >= kPadAxes) continue;
    padMoved_[static_cast<size_t>(event.axis)] = true;
    ApplyPadAxis(event);
  }
  for (const PointerEvent& event : frame.pointers) {
    // Unlike keys, the pointer state changes before the handlers run, and consuming the event does
    // not hold it back.
    pointerPosition_ = event.position;
    if (event.phase == PointerPhase::Down) pointerHeld_ = true;
    if (event.phase == PointerPhase::Up || event.phase == PointerPhase::Cancel) pointerHeld_ = false;
    Deliver(pointerHandlers_, event);
  }
  for (const WheelEvent& event : frame.wheels) Deliver(wheelHandlers_, event);
  for (const std::string& path : std::exchange(drops_, {})) Deliver(dropHandlers_, path);
  for (const std::string& text : std::exchange(texts_, {})) Deliver(textHandlers_, text);
}

}  // namespace engine
