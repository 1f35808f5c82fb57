#include "app/AutoplayDriver.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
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

// The start of a game opens the main screen last (after the remote song-lock check, which
// takes real time in a window); a run started before that would be covered by it.
bool MainScreenOpen() {
  const CanvasManager* manager = CanvasManager::Instance();
  if (!manager) return true;  // a scene without screens
  const MonoUIMenu* main = manager->GetUI(UIType::Main);
  return !main || main->GetGameObject().ActiveInHierarchy();
}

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
  }
  if (game->stateCur == State::Revive) {
    if (report_) report_->reviveOffered = true;
    if (config.autoplay || (config.replay && config.replay->declinesRevive)) game->NoThanks();
    return;
  }
  if (game->stateCur == State::End) Finish(0);
}

void AutoplayDriver::Finish(int exitCode) {
  done_ = true;
  if (report_) std::printf("%s\n", report_->SummaryLine().c_str());
  std::fflush(stdout);
  if (config.quitWhenOver) {
    if (engine::App* app = engine::App::Current()) app->RequestQuit(exitCode);
  }
}

}  // namespace app
