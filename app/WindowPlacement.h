#pragma once
// Where the game's window stood when the last launch ended, so the next one opens it there:
// its top-left corner and size while not full screen ("windowX", "windowY", "windowWidth",
// "windowHeight") and whether it filled the screen (the player's "fullScreen" setting). A
// stored size that no window can have is left out, with a line in the log.
#include "engine/window/Window.h"
#include "engine/storage/SettingsStore.h"

namespace app::WindowPlacement {

// Puts the stored place, size and full screen into `settings`; a size given on the command
// line (`sizeGiven`) wins over the stored one.
void Apply(const engine::SettingsStore& store, engine::WindowSettings& settings, bool sizeGiven);
// Stores the window's placement (not saved: the caller saves the store).
void Store(engine::SettingsStore& store, const engine::Window::Placement& placement);

}  // namespace app::WindowPlacement
