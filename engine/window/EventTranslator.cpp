/*
 * Takes SDL events one at a time through Translate and pushes what they mean to the App's Input,
 * or asks the App to quit or pause. The held mouse button and the two finger maps are the state
 * between events: they turn SDL's finger ids into small pointer ids and let CancelPointers end
 * what is held at its last place. Three flags record why the application should be paused, and
 * SetPaused combines them after a change.
 */
#include "engine/window/EventTranslator.h"

#include <algorithm>

#include "engine/core/App.h"

namespace engine {

// Letters are mapped by their distance from `a`, so SDLK_c becomes Key::A + 2; this needs the
// letters of Key to be consecutive and in order. Translate drops keys that come out as Unknown.
Key EventTranslator::KeyFor(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKQUOTE: return Key::Backquote;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    default: return Key::Unknown;
  }
}

// The unsigned subtraction survives the tick counter's wrap: a stamp of 4294967290 read at tick 10
// is 16 ms old. The signed cast makes a stamp slightly in the future negative, which the clamp
// turns into 0.
double EventTranslator::EventAge(Uint32 stamp) {
  // Events are read at the start of a frame, so they are at most a frame (or a stall) old.
  const double age = static_cast<double>(static_cast<Sint32>(SDL_GetTicks() - stamp)) / 1000.0;
  return std::clamp(age, 0.0, 1.0);
}

void EventTranslator::Pointer(PointerPhase phase, int id, Vec2 pixel, const Letterbox& window, Uint32 stamp) {
  app_->GetInput().PushPointer({phase, id, window.ToReference(pixel), EventAge(stamp)});
}

void EventTranslator::Touch(const SDL_TouchFingerEvent& finger, const Letterbox& window) {
  // Finger positions are 0..1 across the window.
  const Vec2 pixel{finger.x * static_cast<float>(window.WindowWidth()), finger.y * static_cast<float>(window.WindowHeight())};
  if (finger.type == SDL_FINGERDOWN) {
    // Takes the lowest free id: with 1 and 2 down and 1 lifted, the next finger is 1 again.
    int id = 1;
    while (fingerPixels_.contains(id)) ++id;
    fingers_[finger.fingerId] = id;
    fingerPixels_[id] = pixel;
    Pointer(PointerPhase::Down, id, pixel, window, finger.timestamp);
    return;
  }
  const auto it = fingers_.find(finger.fingerId);
  if (it == fingers_.end()) return;  // it landed before a cancel: ignore the rest of it
  const int id = it->second;
  if (finger.type == SDL_FINGERMOTION) {
    fingerPixels_[id] = pixel;
    Pointer(PointerPhase::Move, id, pixel, window, finger.timestamp);
  } else {
    // The Up goes out before the id is freed for the next finger.
    Pointer(PointerPhase::Up, id, pixel, window, finger.timestamp);
    fingerPixels_.erase(id);
    fingers_.erase(it);
  }
}

// Once the state is cleared, the later release of a cancelled mouse press or finger finds nothing
// held and is dropped, so a pointer does not get both Cancel and Up.
void EventTranslator::CancelPointers(const Letterbox& window) {
  if (mouseDown_) Pointer(PointerPhase::Cancel, 0, lastMouse_, window, SDL_GetTicks());
  mouseDown_ = false;
  for (const auto& [id, pixel] : fingerPixels_) Pointer(PointerPhase::Cancel, id, pixel, window, SDL_GetTicks());
  fingers_.clear();
  fingerPixels_.clear();
}

// One reason is enough: a window that regains focus while still minimised stays paused.
void EventTranslator::SetPaused() { app_->SetApplicationPaused(focusLost_ || minimized_ || background_); }

void EventTranslator::Translate(const SDL_Event& event, const Letterbox& window, float pixelsPerPoint) {
  const auto mousePixel = [pixelsPerPoint](Sint32 x, Sint32 y) {
    return Vec2{static_cast<float>(x), static_cast<float>(y)} * pixelsPerPoint;
  };
  switch (event.type) {
    case SDL_QUIT:
      app_->RequestQuit();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Mouse events that SDL makes from touches are skipped, or a touch would count twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A release without a known press, such as after a cancel, changes nothing and is not sent.
      if (down == mouseDown_) break;
      mouseDown_ = down;
      lastMouse_ = mousePixel(event.button.x, event.button.y);
      Pointer(down ? PointerPhase::Down : PointerPhase::Up, 0, lastMouse_, window, event.button.timestamp);
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      lastMouse_ = mousePixel(event.motion.x, event.motion.y);
      if (mouseDown_) Pointer(PointerPhase::Move, 0, lastMouse_, window, event.motion.timestamp);
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL negates the amounts when the direction is flipped; this turns them back.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      const Vec2 pixel = mousePixel(event.wheel.mouseX, event.wheel.mouseY);
      app_->GetInput().PushWheel({window.ToReference(pixel), Vec2{event.wheel.preciseX, event.wheel.preciseY} * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Touch(event.tfinger, window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyFor(event.key.keysym.sym);
      if (key != Key::Unknown) {
        app_->GetInput().PushKey({key, event.type == SDL_KEYDOWN, event.key.repeat != 0, EventAge(event.key.timestamp)});
      }
      break;
    }
    case SDL_DROPFILE:
      // SDL hands over the path; it is ours to free.
      if (event.drop.file) {
        app_->GetInput().PushDrop(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_TEXTINPUT: app_->GetInput().PushText(event.text.text); break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: app_->RequestQuit(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        // Other window events, such as a move, touch neither the pointers nor the pause.
        default: return;
      }
      if (focusLost_ || minimized_) CancelPointers(window);
      SetPaused();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      background_ = true;
      CancelPointers(window);
      SetPaused();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      SetPaused();
      break;
    default:
      break;
  }
}

}  // namespace engine
