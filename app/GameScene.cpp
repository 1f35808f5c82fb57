#include "app/GameScene.h"

#include "app/AdsLink.h"
#include "app/AutoplayDriver.h"
#include "app/CourtScene.h"
#include "app/NotificationTimer.h"
#include "app/ServiceStartup.h"
#include "app/replay/RunRecorder.h"
#include "app/wiring/DesktopSongChooser.h"
#include "app/wiring/ImportWorker.h"
#include "app/wiring/PlayScreenLink.h"
#include "app/wiring/ScreensLink.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "game/LocalNotification.h"
#include "platform/NotificationService.h"
#include "screens/CanvasManager.h"
#include "screens/Canvas_Play.h"
#include "screens/ScreenLayouts.h"

namespace app {
namespace {

// The screens' side of the game: GameControl's screen calls, and the play and result screens
// joined to the court. The play screen takes the court's plain text display's place.
void ProvideScreenServices(engine::World& world, CanvasManager& manager, const CourtBuilder::Court& court) {
  engine::SceneServices& services = world.Services();
  services.Emplace<ScreenHooks, ScreensLink>(manager);
  auto& link = services.Emplace<PlayScreenLink>(court, manager.Get<Canvas_Play>(UIType::Play));
  services.Provide<PlayDisplay>(link);
  services.Provide<RunResult>(link);
  // The player's own songs: imported on a worker, chosen with the desktop's chooser.
  services.Emplace<SongImports, ImportWorker>();
  services.Emplace<SongFileChooser, DesktopSongChooser>();
}

}  // namespace

void BuildGameScene(engine::World& world) {
  world.CreateObject("Game");
  // --song / --autoplay; before the game controller, whose start it shapes.
  if (AutoplayDriver::Wanted()) world.CreateObject("Autoplay").AddComponent<AutoplayDriver>();
  const CourtScene scene = BuildCourtScene(world);
  // Every run is recorded; the result screen and --replay watch them again.
  RunRecorder& recorder = world.CreateObject("Replays").AddComponent<RunRecorder>();
  if (AutoplayDriver::config.autoplay) {
    recorder.player = AutoplayDriver::config.bot == BotKind::Human ? "human" : "perfect";
    // The perfect bot's driver declines every revive offer; the human bot takes it by its taps,
    // which the tape records.
    recorder.declinesRevive = AutoplayDriver::config.bot != BotKind::Human;
  }
  world.Services().Provide<RunReplays>(recorder);
  world.CreateObject("LocalNotification").AddComponent<LocalNotification>();
  CanvasManager& manager = screens::BuildGameScreens(world);
  ProvideScreenServices(world, manager, scene.court);
  BuildServiceObjects(world, manager);
  BuildAdLayer(world);
  if (engine::App* app = engine::App::Current()) {
    platform::NotificationService& notifications = platform::NotificationService::Instance();
    notifications.AttachTo(*app);
    if (!notifications.HasWakeTimer()) notifications.SetWakeTimer(MakeNotificationTimer());
  }
}

}  // namespace app
