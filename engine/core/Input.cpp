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

// Runs handlers from a copy, so a handler may add or remove handlers.
template <class Entries, class Event>
void Deliver(const Entries& entries, const Event& event) {
  const auto copy = entries;
  for (const auto& entry : copy) {
    if (entry.handler(event)) return;
  }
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
    if (event.down && !event.repeat && !held_[i]) pressed_[i] = true;
    if (!event.down && held_[i]) released_[i] = true;
    held_[i] = event.down;
    Deliver(keyHandlers_, event);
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
