#include "app/GameScene.h"

#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "game/GameControl.h"
#include "game/LocalNotification.h"
#include "platform/NotificationService.h"
#include "screens/ScreenLayouts.h"

namespace app {

void BuildGameScene(engine::World& world) {
  world.CreateObject("Game");
  engine::GameObject& play = world.CreateObject("Play");
  engine::GameObject& hub = world.CreateObject("GameControl");
  hub.AddComponent<GameControl>().go_play = &play;
  world.CreateObject("LocalNotification").AddComponent<LocalNotification>();
  screens::BuildGameScreens(world);
  if (engine::App* app = engine::App::Current()) platform::NotificationService::Instance().AttachTo(*app);
}

}  // namespace app
