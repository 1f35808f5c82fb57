#pragma once
// Scene 0: shown at launch and when the player goes home; it leads into the game scene.
namespace engine {
class World;
}

namespace app {

void BuildStartScene(engine::World& world);

}  // namespace app
