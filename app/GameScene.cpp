#include "app/GameScene.h"

#include "audio/AudioHooks.h"
#include "content/loading/Samples.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "game/GameControl.h"
#include "game/GameHooks.h"
#include "game/GameSongCatalogue.h"
#include "game/GameSound.h"
#include "game/LocalNotification.h"
#include "game/SamplesContent.h"
#include "platform/NotificationService.h"

namespace app {

void BuildGameScene(engine::World& world) {
  world.CreateObject("Game");
  world.CreateObject("Samples").AddComponent<Samples>();
  // Song content and sound come from the game's own loader and sound manager unless
  // another implementation is registered (tests).
  static SamplesContent samplesContent;
  static GameSound gameSound;
  static GameSongCatalogue catalogue;
  if (!GameHooks::ContentRegistered()) GameHooks::SetContent(&samplesContent);
  if (!GameHooks::SoundRegistered()) GameHooks::SetSound(&gameSound);
  AudioHooks::SetCatalogue(&catalogue);
  engine::GameObject& play = world.CreateObject("Play");
  engine::GameObject& hub = world.CreateObject("GameControl");
  hub.AddComponent<GameControl>().go_play = &play;
  world.CreateObject("LocalNotification").AddComponent<LocalNotification>();
  if (engine::App* app = engine::App::Current()) platform::NotificationService::Instance().AttachTo(*app);
}

}  // namespace app
