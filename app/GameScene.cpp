#include "app/GameScene.h"

#include "app/AdsLink.h"
#include "app/AutoplayDriver.h"
#include "app/PlayScreenLink.h"
#include "app/SoundManagerMusic.h"
#include "audio/AudioHooks.h"
#include "content/loading/Samples.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "game/GameControl.h"
#include "game/GameHooks.h"
#include "game/GameMusicLoadProgress.h"
#include "game/GameSongCatalogue.h"
#include "game/GameSound.h"
#include "game/LocalNotification.h"
#include "game/SamplesContent.h"
#include "gameplay/CourtBuilder.h"
#include "platform/NotificationService.h"
#include "screens/ScreenLayouts.h"

namespace app {
namespace {

// The content loader, the sound manager's hooks and music channel, and --song / --autoplay;
// made before the game controller, which reaches them when it is created.
void BuildSubsystemLinks(engine::World& world) {
  world.CreateObject("Samples").AddComponent<Samples>();
  // Song content and sound come from the game's own loader and sound manager unless
  // another implementation is registered (tests).
  static SamplesContent samplesContent;
  static GameSound gameSound;
  static GameSongCatalogue catalogue;
  static GameMusicLoadProgress waitingProgress;
  if (!GameHooks::ContentRegistered()) GameHooks::SetContent(&samplesContent);
  if (!GameHooks::SoundRegistered()) GameHooks::SetSound(&gameSound);
  AudioHooks::SetCatalogue(&catalogue);
  AudioHooks::SetWaiting(&waitingProgress);
  world.CreateObject("MusicChannel").AddComponent<SoundManagerMusic>();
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
  world.CreateObject("PlayScreenLink").AddComponent<PlayScreenLink>();
  CourtBuilder::Build(world, &control, &play);
  world.CreateObject("LocalNotification").AddComponent<LocalNotification>();
  screens::BuildGameScreens(world);
  BuildAdLayer(world);
  if (engine::App* app = engine::App::Current()) platform::NotificationService::Instance().AttachTo(*app);
}

}  // namespace app
