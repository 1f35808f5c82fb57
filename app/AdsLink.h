#pragma once
// The game scene's ad layer: our ad network as the scene's AdSdk, the ad helper, and the
// game ad facade as the screens' AdRequests. ConfigureAdNetwork sets the network's switches
// once per program from the settings store and --ads, and points it at the content server.
#include <optional>
#include <string>

namespace engine {
class App;
class World;
}  // namespace engine

namespace app {

void BuildAdLayer(engine::World& world);
// Defaults, then the settings keys, then `switches` (--ads); false with `error` for a bad one.
bool ConfigureAdNetwork(engine::App& app, const std::optional<std::string>& switches, std::string& error);

}  // namespace app
