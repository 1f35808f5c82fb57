/*
 * Looks up the running App and its window afresh on each call and keeps no pointer.
 */
#include "engine/render/FramePainter.h"

#include "engine/core/App.h"
#include "engine/window/Window.h"

namespace engine {

Painter* FramePainter() {
  App* app = App::Current();
  if (!app) return nullptr;
  Window* window = app->GetSubsystem<Window>();
  return window && window->Ok() ? &window->GetPainter() : nullptr;
}

}  // namespace engine
