#pragma once
// The game's outside services on the desktop: the App's stand-ins (events recorded in the
// data folder's events.db, remote configuration and push messages from the content
// server, a collector only when one is set) and the game scene's service objects (the
// start-up with the build settings, Firebase, the analytics routing, the game's events and
// the user-property counters).
//
// Analytics records nothing when the player says so: --no-analytics, DO_NOT_TRACK=1 in the
// environment, or the settings key "analytics" set to 0.
#include <optional>
#include <string>

class CanvasManager;

namespace engine {
class App;
class World;
}  // namespace engine

namespace platform {
class DesktopServices;
}

namespace app {

struct ServicesOptions {
  bool analytics = true;                    // --no-analytics clears it
  std::optional<std::string> collectorUrl;  // --analytics-url; else the build settings' analytics_url
};

// Whether analytics may record for this run (see above).
[[nodiscard]] bool AnalyticsAllowed(const ServicesOptions& options);

// The App's stand-ins, made with `options` on the first call and kept until the App ends.
platform::DesktopServices& EnsureDesktopServices(engine::App& app, const ServicesOptions& options = {});

// The text of assets/build-settings.json; nothing when it is missing or cannot be read
// (logged), which starts the services without settings.
[[nodiscard]] std::optional<std::string> ReadBuildSettings();

// The game scene's service objects and the services they offer to the scene.
void BuildServiceObjects(engine::World& world, CanvasManager& manager);

}  // namespace app
