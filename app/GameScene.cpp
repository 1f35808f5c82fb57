#include "app/GameScene.h"

#include "app/AutoplayDriver.h"
#include "app/HookAdapters.h"
#include "content/loading/Samples.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "game/GameControl.h"
#include "game/LocalNotification.h"
#include "gameplay/CourtBuilder.h"
#include "platform/NotificationService.h"

namespace app {
namespace {

// The content loader, the sound manager's hooks and music channel, and --song / --autoplay;
// made before the game controller, which reaches them when it is created.
void BuildSubsystemLinks(engine::World& world) {
  world.CreateObject("Samples").AddComponent<Samples>();
  engine::GameObject& links = world.CreateObject("SubsystemLinks");
  links.AddComponent<ContentHooksAdapter>();
  links.AddComponent<SoundHooksAdapter>();
  links.AddComponent<SoundManagerMusic>();
  if (AutoplayDriver::Wanted()) world.CreateObject("Autoplay").AddComponent<AutoplayDriver>();
}

}  // namespace

void BuildGameScene(engine::World& world) {
  world.CreateObject("Game");
  BuildSubsystemLinks(world);
  engine::GameObject& play = world.CreateObject("Play");
  engine::GameObject& hub = world.CreateObject("GameControl");
  GameControl& control = hub.AddComponent<GameControl>();
  control.go_play = &play;
  CourtBuilder::Build(world, &control, &play);
  world.CreateObject("LocalNotification").AddComponent<LocalNotification>();
  if (engine::App* app = engine::App::Current()) platform::NotificationService::Instance().AttachTo(*app);
}

}  // namespace app
