/*
 * Carries the window's place, size and full-screen flag between the settings store and the
 * engine's window types. Apply treats the size and the corner as separate pairs, so a bad one does
 * not discard the other, and Store writes the keys that Apply reads.
 */
#include "app/WindowPlacement.h"

#include "engine/core/Log.h"
#include "game/PlayerSettings.h"

namespace app::WindowPlacement {
namespace {

constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
// Beyond any screen: a stored value past these is damage, not a place.
constexpr int kLargestSide = 16384;
constexpr int kFarthestCorner = 100000;

}  // namespace

void Apply(const engine::SettingsStore& store, engine::WindowSettings& settings, bool sizeGiven) {
  settings.fullScreen = store.GetInt(PlayerSettings::kFullScreen, 0) != 0;
  if (!sizeGiven && store.HasKey(kWidth) && store.HasKey(kHeight)) {
    const int width = store.GetInt(kWidth);
    const int height = store.GetInt(kHeight);
    // Both sides must pass together: 180x320 is taken, while 179x320 leaves the caller's size
    // alone.
    if (width >= 180 && height >= 320 && width <= kLargestSide && height <= kLargestSide) {
      settings.width = width;
      settings.height = height;
    } else {
      engine::Log::Warning("Ignored the stored window size ", width, "x", height);
    }
  }
  if (store.HasKey(kX) && store.HasKey(kY)) {
    const int x = store.GetInt(kX);
    const int y = store.GetInt(kY);
    // Negative corners are valid, as a screen can lie left of or above the main one. The bounds
    // are exclusive: 99999 passes, 100000 does not.
    if (x > -kFarthestCorner && x < kFarthestCorner && y > -kFarthestCorner && y < kFarthestCorner) {
      settings.x = x;
      settings.y = y;
    } else {
      engine::Log::Warning("Ignored the stored window place (", x, ", ", y, ")");
    }
  }
}

void Store(engine::SettingsStore& store, const engine::Window::Placement& placement) {
  store.SetInt(kX, placement.x);
  store.SetInt(kY, placement.y);
  store.SetInt(kWidth, placement.width);
  store.SetInt(kHeight, placement.height);
  store.SetInt(PlayerSettings::kFullScreen, placement.fullScreen ? 1 : 0);
}

}  // namespace app::WindowPlacement
