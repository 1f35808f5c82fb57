#include "app/StartScene.h"

#include "app/SceneIndex.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"

namespace app {
namespace {

// Loads the game scene once the start scene has had its first frame.
class LoadGameSceneOnStart : public engine::Component {
 protected:
  void Start() override { engine::App::Current()->Scenes().LoadScene(kGameScene); }
};

}  // namespace

void BuildStartScene(engine::World& world) {
  world.CreateObject("Splash").AddComponent<LoadGameSceneOnStart>();
}

}  // namespace app
