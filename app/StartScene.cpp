#include "app/StartScene.h"

#include "app/SceneIndex.h"
#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"

namespace app {
namespace {

// Loads the sound settings and then the game scene once the start scene has had its first frame.
class LoadGameSceneOnStart : public engine::Component {
 protected:
  void Start() override {
    if (SoundManager* sound = SoundManager::Instance()) sound->LoadSound();
    engine::App::Current()->Scenes().LoadScene(kGameScene);
  }
};

}  // namespace

void BuildStartScene(engine::World& world) {
  // The sound manager lives on across scenes; a later start scene's copy removes itself.
  world.CreateObject("SoundManager").AddComponent<SoundManager>();
  world.CreateObject("Splash").AddComponent<LoadGameSceneOnStart>();
}

}  // namespace app
