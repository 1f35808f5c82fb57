/*
 * Stages a single game screen with made-up data. BuildPreviewScene builds the real screens plus a
 * ScreenPreview component, whose Start installs the sample player and run before its routine opens
 * the requested screen through the screen manager. The routine then drives that screen with the
 * same calls a player's clicks would make, waits until it has settled and, if asked, quits the
 * program. The sample data goes into the global GameData, so it replaces whatever record was
 * loaded there.
 */
#include "screens/ScreenPreview.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameData.h"
#include "screens/CanvasManager.h"
#include "engine/scene/World.h"
#include "screens/Canvas_End.h"
#include "screens/Canvas_Main.h"
#include "screens/Canvas_Play.h"
#include "screens/RunResult.h"
#include "screens/ScoreEffect.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_BallShop.h"
#include "screens/UI_Calibration.h"
#include "screens/UI_Settings.h"
#include "screens/UI_Waitting.h"
#include "screens/UiKit.h"

namespace screens {
namespace {

// A run that reached 85 % of its song with a good score.
class SampleRun : public RunResult {
 public:
  [[nodiscard]] std::uint32_t scoreCur() const override { return 18450; }
  // Below 1, so the result screen sees a run that ended before its last note was launched.
  [[nodiscard]] float progressCur() const override { return 0.85f; }
  // The truncated ratio is 0 for a run that did not catch every note, which agrees with the
  // progress above.
  [[nodiscard]] int GetProgresstion() const override { return 0; }
  [[nodiscard]] int getTimePlay() const override { return 96; }
};

// A player a few songs in: some results, some stars, a few balls bought.
void FillSampleRecord() {
  GameData::ResetCatalogue();
  // Replaces the record in memory; the unique_ptr frees the earlier one, so no reference to it may
  // be kept across this call.
  GameData::userData = std::make_unique<UserData>(UserData::NewRecord());
  UserData& user = *GameData::userData;
  user.coin = 42;
  user.countPlay = 5;
  const int scores[] = {24310, 18870, 15220, 9650, 12400};
  const int stars[] = {3, 2, 3, 1, 2};
  for (int p = 0; p < 5; ++p) {
    // p is a place in the song order; GetIndexSong turns it into the index that the record and the
    // name lists use.
    const int song = GameData::GetIndexSong(p);
    user.Unlock(song);
    user.ResultPlay(song, scores[p], stars[p], 120);
  }
  user.indexLastSong = GameData::GetIndexSong(2);
  for (int ball : {0, 1, 3, 6}) {
    // A state of 0 marks a ball as owned, while the shop preview looks for states above 0. The
    // size check skips balls that the list does not have.
    if (ball < static_cast<int>(user.listBallUnlocked.size())) user.listBallUnlocked[static_cast<size_t>(ball)] = 0;
  }
  // Ball 3 is one of those unlocked just above, so the picked ball is an owned one.
  user.indexBallPick = 3;
  GameData::curSongIndex = GameData::GetIndexSong(5);
  user.Unlock(GameData::curSongIndex);
  // Guards the two list lookups; with an index out of range the song name and file keep their
  // earlier values.
  if (GameData::curSongIndex >= 0 && GameData::curSongIndex < GameData::SongCount()) {
    GameData::music_songname = GameData::SongNameList[static_cast<size_t>(GameData::curSongIndex)];
    GameData::music_songfile = GameData::SongFileList[static_cast<size_t>(GameData::curSongIndex)];
  }
  GameData::StarBonusEarned = 1;
}

}  // namespace

const std::vector<std::string>& PreviewNames() {
  // Built on the first call and kept for the whole program, so the returned reference stays valid.
  static const std::vector<std::string> names{"main",   "play",    "result",  "revive",   "pause",
                                              "shop",   "notice",  "loading", "settings", "calibration"};
  return names;
}

bool IsPreviewName(const std::string& name) {
  const auto& names = PreviewNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void ScreenPreview::Start() {
  // The record and the run result must be in place before the routine opens screens that read
  // them.
  FillSampleRecord();
  GetWorld().Services().Emplace<RunResult, SampleRun>();
  StartRoutine(Run());
}

// Runs as a coroutine: each branch opens its screen and sets settle, the least time in real
// seconds that the screen needs after its last step before it is worth looking at. The quit at the
// end honours both settle and quitAfter.
engine::Routine ScreenPreview::Run() {
  CanvasManager* manager = CanvasManager::Instance();
  if (!manager) co_return;
  const double begun = engine::Time::unscaledTime();
  // Gives the freshly built scene a frame before any screen is opened.
  co_await engine::NextFrame{};
  double settle = 1.0;
  if (screen == "main") {
    manager->Show(UIType::Main, true);
    settle = 2.0;  // the list builds one entry a frame
  } else if (screen == "play" || screen == "pause" || screen == "revive") {
    manager->Show(UIType::Play, true);
    if (auto* play = manager->Get<Canvas_Play>(UIType::Play)) {
      // The revive offer belongs to a player with no lives left; the other two previews show
      // three.
      play->SetLife(screen == "revive" ? 0 : 3);
      play->DisplayScore(12840);
      if (screen == "play") play->ShowTutorial();
      if (screen == "pause") {
        // Lets the play screen run for a moment before it is paused. This wait is on game time, so
        // it has to come before the pause that stops it.
        co_await engine::WaitForSeconds{0.6};
        play->OnClick_Pause();
      }
    }
    if (screen == "revive") {
      manager->Show(UIType::Revive, true);
      settle = 3.4;
    } else if (screen == "play") {
      settle = 1.5;  // the score has counted up
    }
  } else if (screen == "result") {
    manager->Show(UIType::End, true);
    settle = 1.0;  // the star pop-up is still rising
  } else if (screen == "shop" || screen == "notice") {
    // 2 stars are too few for the ball pressed in the notice preview; 12 give the plain shop an
    // ordinary balance.
    if (GameData::userData) GameData::userData->coin = screen == "notice" ? 2 : 12;
    manager->Show(UIType::BallShop, true);
    // Focus the first ball for sale, so the shop shows its price.
    if (auto* shop = manager->Get<UI_BallShop>(UIType::BallShop); shop && GameData::userData) {
      const std::vector<int>& balls = GameData::userData->listBallUnlocked;
      // FillSampleRecord set balls 0, 1, 3 and 6 to 0, so the earliest that can match is ball 2.
      // If none is for sale, the shop stays as it opened and no notice is triggered.
      const auto forSale = std::find_if(balls.begin(), balls.end(), [](int state) { return state > 0; });
      if (forSale != balls.end()) shop->OnClick_Ball(static_cast<int>(forSale - balls.begin()));
      if (screen == "notice") {
        co_await engine::WaitForSeconds{0.5};
        shop->OnClick_coin();  // 2 stars for a 5-star ball
      }
    }
    settle = 1.0;
  } else if (screen == "settings" || screen == "calibration") {
    manager->Show(UIType::Main, true);
    auto* main = manager->Get<Canvas_Main>(UIType::Main);
    // Gives the main screen a moment in real time before the settings panel opens over it.
    co_await engine::WaitForSecondsRealtime{0.3};
    if (main && main->ui_Settings) main->ui_Settings->Show();
    settle = 1.0;
    if (screen == "calibration" && main && main->ui_Settings && main->ui_Settings->ui_Calibration) {
      // Half-way through: seven of the sixteen clicks tapped a little late, the eighth due.
      UI_Calibration& calibration = *main->ui_Settings->ui_Calibration;
      calibration.Open();
      constexpr int kTapped = 7;
      for (int beat = 0; beat < kTapped; ++beat) {
        // Each tap falls 0.04 s after its click, counted from the end of the count-in: beat 0 is
        // due at kCountIn beats, beat 1 one beat later.
        const double at = (UI_Calibration::kCountIn + beat) * UI_Calibration::kBeatSeconds + 0.04;
        while (calibration.MetronomeTime() < at) co_await engine::NextFrame{};
        // Passes the computed time, not the frame's, so the sample offset is the same at every
        // frame rate.
        calibration.Tap(at);
      }
      // The metronome keeps running, so a longer settling time would carry the picture past the
      // eighth click.
      settle = 0;
      co_await engine::WaitForSecondsRealtime{0.3};
    }
  } else if (screen == "loading") {
    UI_Waitting::Show();
    UI_Waitting::Reset();
    UI_Waitting::SetProgress(0.62f);
  }
  if (quitAfter > 0) {
    // Real seconds: the pause preview has stopped game time.
    const double waited = engine::Time::unscaledTime() - begun;
    // quitAfter counts from the start of the routine, but never cuts settling short. With
    // quitAfter 3 and 0.5 s already spent, main waits 2.5 s; with quitAfter 1 the remainder is 0.5
    // s, so its settle of 2 s wins.
    co_await engine::WaitForSecondsRealtime{std::max(quitAfter - waited, settle)};
    if (engine::App* app = engine::App::Current()) app->RequestQuit(0);
  }
}

void BuildPreviewScene(engine::World& world, const std::string& screen, double quitAfter) {
  // The court stands in behind the play screens; the run's world is not part of a preview.
  engine::GameObject& backdrop = CanvasRoot(world, "Backdrop", 0);
  // Its canvas has sort order 0, below every value in SortOrder, and the picture takes no
  // raycasts, so it cannot catch the pointer in place of a screen.
  kit::Picture(kit::Fill(world, "Court", backdrop), "art/ui/bg_court.svg").raycastTarget = false;
  // Creates the screen manager that the preview's routine looks up, and without which it ends at
  // once.
  BuildGameScreens(world);
  engine::GameObject& object = world.CreateObject("ScreenPreview");
  auto& preview = object.AddComponent<ScreenPreview>();
  // Setting the fields after AddComponent is early enough, because the routine first reads them
  // after its one-frame wait.
  preview.screen = screen;
  preview.quitAfter = quitAfter;
}

}  // namespace screens
