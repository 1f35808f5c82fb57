#pragma once
// Scene 1: the game itself (menus, the court, the run).
namespace engine {
class World;
}

namespace app {

void BuildGameScene(engine::World& world);

}  // namespace app
