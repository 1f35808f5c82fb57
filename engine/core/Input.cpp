#include "engine/core/Input.h"

#include <algorithm>

namespace engine {
namespace {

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

void Input::RemoveHandler(int id) {
  std::erase_if(pointerHandlers_, [id](const auto& e) { return e.id == id; });
  std::erase_if(keyHandlers_, [id](const auto& e) { return e.id == id; });
  std::erase_if(wheelHandlers_, [id](const auto& e) { return e.id == id; });
}

void Input::Dispatch() {
  pressed_.fill(false);
  released_.fill(false);
  const auto keys = std::move(keyQueue_);
  keyQueue_.clear();
  for (const KeyEvent& event : keys) {
    const size_t i = Index(event.key);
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
  const auto pointers = std::move(pointerQueue_);
  pointerQueue_.clear();
  for (const PointerEvent& event : pointers) {
    pointerPosition_ = event.position;
    if (event.phase == PointerPhase::Down) pointerHeld_ = true;
    if (event.phase == PointerPhase::Up || event.phase == PointerPhase::Cancel) pointerHeld_ = false;
    Deliver(pointerHandlers_, event);
  }
  const auto wheels = std::move(wheelQueue_);
  wheelQueue_.clear();
  for (const WheelEvent& event : wheels) Deliver(wheelHandlers_, event);
}

}  // namespace engine
