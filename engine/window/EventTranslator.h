#pragma once
// Turns SDL's events into the engine's (engine-internal): the left mouse button and touches
// become pointer events in canvas reference pixels (the mouse is pointer 0 and moves only
// while pressed, like a finger; touches are numbered from 1 in the order they land), keys
// become key events, the wheel becomes wheel events, a file dropped on the window a drop
// event with its path, typed text text events; quitting or closing the window asks the
// App to quit; losing focus, minimising or going to the background pauses the application
// and cancels the pointers held at that moment. Pointer and key events carry how long ago
// they happened (the system's stamp).
#include <SDL2/SDL.h>

#include <map>

#include "engine/core/Input.h"
#include "engine/render/Letterbox.h"

namespace engine {

class App;

class EventTranslator {
 public:
  explicit EventTranslator(App& app) : app_(&app) {}

  // `window` maps window pixels; `pixelsPerPoint` turns SDL's window coordinates into pixels
  // (above 1 on high-density screens).
  void Translate(const SDL_Event& event, const Letterbox& window, float pixelsPerPoint);

  [[nodiscard]] static Key KeyFor(SDL_Keycode code);

 private:
  void Pointer(PointerPhase phase, int id, Vec2 pixel, const Letterbox& window, Uint32 stamp);
  void Touch(const SDL_TouchFingerEvent& finger, const Letterbox& window);
  // How long ago SDL's millisecond stamp was.
  [[nodiscard]] static double EventAge(Uint32 stamp);
  void SetPaused();
  void CancelPointers(const Letterbox& window);

  App* app_;
  bool mouseDown_ = false;
  Vec2 lastMouse_;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger -> pointer id
  std::map<int, Vec2> fingerPixels_;     // pointer id -> last window pixel
  bool focusLost_ = false;
  bool minimized_ = false;
  bool background_ = false;
};

}  // namespace engine
