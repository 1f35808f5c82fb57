#include "app/AutoplayDriver.h"

#include <chrono>

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdOverlay.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameControl.h"
#include "app/replay/ReplayCheck.h"
#include "game/GameData.h"
#include "game/MySongs.h"
#include "game/RunReplays.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/RunReport.h"
#include "screens/CanvasManager.h"

namespace app {
namespace {

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The start of a game opens the main screen last (after the remote song-lock check, which
// takes real time in a window); a run started before that would be covered by it.
bool MainScreenOpen() {
  const CanvasManager* manager = CanvasManager::Instance();
  if (!manager) return true;  // a scene without screens
  const MonoUIMenu* main = manager->GetUI(UIType::Main);
  return !main || main->GetGameObject().ActiveInHierarchy();
}

// A player takes about this long to see a button and tap it.
constexpr double kReaction = 0.8;

}  // namespace

void AutoplayDriver::Awake() {
  // Not a first launch: the controller opens the menu path, and this driver picks the song.
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (!store.HasKey("FirstPlay")) {
    store.SetInt("FirstPlay", 1);
    store.Save();
  }
}

void AutoplayDriver::Update() {
  if (done_) return;
  GameControl* game = GameControl::Instance();
  if (!game) return;
  using State = GameControl::GameState;
  const int song = config.replay ? ReplaySongIndex(*config.replay)
                   : config.mySong  ? MySongs::FirstIndex() + *config.mySong
                                    : config.song.value_or(0);
  if (!asked_) {
    if (!MainScreenOpen()) return;
    if (++frames_ < 4) return;  // let the menu path run its last steps
    if (config.mySong && !MySongs::IsMySong(song)) {
      engine::Log::Error("--song mine:", *config.mySong, ": My songs has ",
                         MySongs::Count() == 0 ? std::string("no songs") : engine::Concat("songs mine:0 to mine:", MySongs::Count() - 1));
      Finish(2);
      return;
    }
    if (!MySongs::IsMySong(song) && (song < 0 || song >= GameData::SongCount())) {
      engine::Log::Error("--song ", song, ": the catalogue has songs 0 to ", GameData::SongCount() - 1);
      Finish(2);
      return;
    }
    asked_ = true;
    if (BallCreatorControl* spawner = BallCreatorControl::Instance()) {
      report_ = &GetGameObject().AddComponent<RunReport>();
      report_->songIndex = song;
      report_->Watch(*spawner);
      if (config.autoplay) GetGameObject().AddComponent<AutoplayBot>(BotSettings{.kind = config.bot}).Watch(*spawner);
    }
    if (config.replay) {
      RunReplays* replays = GetWorld().Services().Find<RunReplays>();
      const std::string why = replays ? replays->Watch(*config.replay) : "this scene keeps no replays";
      if (!why.empty()) {
        engine::Log::Error("The replay cannot be watched: ", why);
        Finish(1);
      }
      return;
    }
    game->Play(song, Item_Source::Songlist);
    return;
  }
  if (game->stateCur == State::LoadToPlay) return;
  if (!started_) {
    if (game->stateCur == State::Menu) {
      engine::Log::Error("Song ", song, " could not be loaded");
      Finish(1);
      return;
    }
    started_ = true;
    startedAt_ = engine::Time::unscaledTime();
    startedWall_ = WallSeconds();
  }
  if (game->stateCur == State::Revive) {
    if (report_) report_->reviveOffered = true;
    offerOpen_ = true;
    if (config.replay) {
      // A replay does what the recorded run's driver did; a revive it took comes back from
      // the recorded taps.
      if (config.replay->declinesRevive) {
        game->NoThanks();
      } else {
        reviving_ = true;
      }
    } else if (config.autoplay && config.bot == BotKind::Human) {
      TakeReviveOffer();
    } else if (config.autoplay) {
      game->NoThanks();
    }
    return;
  }
  // Back in play from the offer: revived (by the bot's taps, or a replay's of them).
  if (offerOpen_ && game->stateCur == State::Play) {
    offerOpen_ = false;
    reviving_ = false;
    if (report_) report_->revived = true;
  }
  if (game->stateCur == State::End) Finish(0);
}

void AutoplayDriver::Tap(engine::GameObject& object) {
  engine::App* app = engine::App::Current();
  if (!app) return;
  const engine::CanvasRect r = engine::RectTransform::Of(object).CanvasRectangle();
  const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  app->GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 2, .position = at});
  app->GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 2, .position = at});
}

void AutoplayDriver::TakeReviveOffer() {
  const double now = engine::Time::unscaledTime();
  engine::World& world = GetWorld();
  // The ad on screen: close it once it has paid (or, for an interstitial, once it may be).
  if (engine::GameObject* shown = world.Find("AdOverlay")) {
    auto* overlay = shown->GetComponent<platform::ads::AdOverlay>();
    const bool done = overlay && (overlay->GetKind() == platform::ads::AdOverlay::Kind::Rewarded
                                      ? overlay->Ended()
                                      : overlay->CloseActive());
    if (!done) {
      waitUntil_ = -1;
      return;
    }
    if (waitUntil_ < 0) waitUntil_ = now + kReaction;
    if (now < waitUntil_) return;
    waitUntil_ = -1;
    if (engine::GameObject* close = shown->FindChild("Close")) Tap(*close);
    return;
  }
  if (reviving_) return;  // the video is on its way
  engine::GameObject* offer = world.Find("UI_Revive");
  engine::GameObject* button = offer ? offer->FindChild("Revive/Continue") : nullptr;
  auto* continueButton = button ? button->GetComponent<engine::Button>() : nullptr;
  if (!continueButton || !continueButton->IsInteractable() || !button->ActiveInHierarchy()) return;
  if (waitUntil_ < 0) waitUntil_ = now + kReaction;
  if (now < waitUntil_) return;
  waitUntil_ = -1;
  reviving_ = true;
  Tap(*button);
}

void AutoplayDriver::Finish(int exitCode) {
  done_ = true;
  if (started_) played = {true, engine::Time::unscaledTime() - startedAt_, WallSeconds() - startedWall_};
  if (report_) std::printf("%s\n", report_->SummaryLine().c_str());
  std::fflush(stdout);
  if (config.quitWhenOver) {
    if (engine::App* app = engine::App::Current()) app->RequestQuit(exitCode);
  }
}

}  // namespace app
