#include "app/StartScene.h"

#include "audio/SoundManager.h"
#include "engine/scene/World.h"
#include "screens/ScreenLayouts.h"

namespace app {

void BuildStartScene(engine::World& world) {
  // The sound manager lives on across scenes; a later start scene's copy removes itself.
  world.CreateObject("SoundManager").AddComponent<SoundManager>();
  // The splash loads the sound settings and then the game scene under the fade cover.
  screens::BuildStartScreens(world);
}

}  // namespace app
