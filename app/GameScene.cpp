#include "app/GameScene.h"

#include "engine/scene/World.h"

namespace app {

void BuildGameScene(engine::World& world) {
  world.CreateObject("Game");
}

}  // namespace app
