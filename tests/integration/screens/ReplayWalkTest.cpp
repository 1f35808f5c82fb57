// Watching a run again from the result screen: the Replay button plays the same balls to
// the same score through the same game, the watched result pays and records nothing, a
// damaged replay file gives a notice, and Escape stops watching. A run played with a game
// pad replays exactly too, and the pad's B stops watching.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFiles.h"
#include "engine/ui/Label.h"
#include "game/GameData.h"
#include "game/PlayerSettings.h"
#include "game/ReplayStore.h"
#include "game/RunReplays.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/RunReport.h"
#include "tests/integration/screens/PlayerWalk.h"

namespace {

class ReplayWalk : public PlayerWalk {
 protected:
  [[nodiscard]] BallCreatorControl& Spawner() const { return *BallCreatorControl::Instance(); }
  [[nodiscard]] BasketControl& Basket() const { return *Spawner().basket; }
  [[nodiscard]] RunReplays& Replays() const { return *app->World().Services().Find<RunReplays>(); }
  [[nodiscard]] std::string Text(std::string_view path) const {
    engine::GameObject* object = At(path);
    auto* label = object ? object->GetComponentInChildren<engine::Label>() : nullptr;
    return label ? label->text : engine::Concat("<", path, " not shown>");
  }
  RunReport& Report() { return app->World().CreateObject("Report").AddComponent<RunReport>(); }

  // The first launch's song played through the input as a player would: the tutorial's
  // slide, the human bot for a third of the song, then the lives let go and the revive
  // declined.
  void PlayARun() {
    ASSERT_TRUE(RunUntilLoaded());
    Slide(375, 450);
    ASSERT_TRUE(InState(State::Play));
    Release(450);
    auto& bot = app->World().CreateObject("Bot").AddComponent<AutoplayBot>(BotSettings{.kind = BotKind::Human});
    bot.Watch(Spawner());
    ASSERT_TRUE(RunUntil([&] { return Spawner().progressCur >= 0.3f || !InState(State::Play); }, 200));
    engine::Destroy(bot.GetGameObject());
    app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {375, 900}});
    if (InState(State::Play)) {
      Slide(60, 740);
      ASSERT_TRUE(RunUntilState(State::Revive, 120));
      Release(740);
    }
    ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/NoThanks") != nullptr; }, 5));
    Click("UI_Revive/NoThanks");
    ASSERT_TRUE(InState(State::End));
  }
};

TEST_F(ReplayWalk, TheResultScreensReplayWatchesTheSameRunAgainAndPaysNothing) {
  Launch();
  PlayerSettings().SetAudioOffsetMs(60);  // the player's sound comes late
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 10));
  RunReport& recorded = Report();
  recorded.Watch(Spawner());
  PlayARun();
  if (HasFatalFailure()) return;
  const std::uint64_t runHash = recorded.RunHash();
  const unsigned score = Basket().scoreCur;
  const int balls = recorded.balls;
  // The human bot misses now and then, and its misses depend on the drawn seed: it may lose
  // its lives before a third of the song (one seed in twenty, after 19 or 20 balls). A run
  // with some catches is all the replay needs.
  EXPECT_GT(balls, 5);
  ASSERT_TRUE(RunUntil([&] { return Text("Canvas_End/Content/Dialog/Score") == std::to_string(score); }, 1));
  const UserData paid = StoredRecord();
  // The run is written off the main thread; a frame on the simulated clock waits for it.
  RunSeconds(0.05);
  ReplayStore store(data / "replays");
  const auto kept = store.Recent();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(Replays().HasLastRun());
  EXPECT_FALSE(Replays().Watching());
  engine::Destroy(recorded.GetGameObject());

  // Watching: the same balls, launched on the same steps and landing alike, the same score,
  // also after the audio offset has changed: the run keeps the one it was played with.
  PlayerSettings().SetAudioOffsetMs(-100);
  RunReport& watched = Report();
  watched.Watch(Spawner());
  Click("Canvas_End/Content/Replay");
  ASSERT_TRUE(RunUntilState(State::LoadToPlay, 1));
  EXPECT_TRUE(Replays().Watching());
  ASSERT_TRUE(RunUntilState(State::End, 400));
  EXPECT_EQ(watched.balls, balls);
  EXPECT_EQ(watched.RunHash(), runHash) << watched.SummaryLine();
  EXPECT_EQ(Basket().scoreCur, score);
  EXPECT_EQ(Text("Canvas_End/Content/Dialog/Score"), std::to_string(score));
  // Its result pays and records nothing, and the watched run is not kept again.
  EXPECT_EQ(Text("Canvas_End/Content/Dialog/Video/Bonus"), "");
  RunSeconds(2);
  const UserData after = StoredRecord();
  EXPECT_EQ(after.coin, paid.coin);
  EXPECT_EQ(after.countPlay, paid.countPlay);
  EXPECT_EQ(store.Recent(), kept);

  // A replay file damaged on the disk: a notice, and the result screen stays.
  const engine::FileBytes good = engine::ReadFileBytes(kept.front());
  ASSERT_TRUE(good.ok());
  std::ofstream(kept.front(), std::ios::binary | std::ios::trunc) << "not a replay";
  Click("Canvas_End/Content/Replay");
  EXPECT_EQ(Notices("Replay can't be played!"), 1);
  EXPECT_TRUE(InState(State::End));
  ASSERT_TRUE(engine::WriteFileAtomic(kept.front(), good.bytes).ok());

  // Escape while watching goes back to the main screen.
  Click("Canvas_End/Content/Replay");
  ASSERT_TRUE(RunUntilState(State::Play, 30));
  app->App().GetInput().PushKey({engine::Key::Escape, true, false});
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_Main/Content/SongList") != nullptr; }, 10));
  EXPECT_TRUE(InState(State::Menu));
  EXPECT_FALSE(Replays().Watching());
}

TEST_F(ReplayWalk, ARunPlayedWithAPadReplaysExactly) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 10));
  RunReport& recorded = Report();
  recorded.Watch(Spawner());
  ASSERT_TRUE(RunUntilLoaded());
  engine::Input& input = app->App().GetInput();
  const auto pad = [&](engine::PadButton button, bool down) { input.PushPadButton({3, button, down}); };
  // The d-pad out of the tutorial, then the stick sweeping the court to and fro, then parked.
  pad(engine::PadButton::DpadRight, true);
  ASSERT_TRUE(RunUntilState(State::Play, 2));
  pad(engine::PadButton::DpadRight, false);
  for (int frame = 0; frame < 60 * 40 && InState(State::Play); ++frame) {
    if (frame % 5 == 0) {
      const float sweep = static_cast<float>((frame / 5) % 40) / 20.0f - 1;  // -1 .. 0.95
      input.PushPadAxis({3, engine::PadAxis::LeftX, frame < 60 * 30 ? sweep : -1.0f});
    }
    app->RunFrames(1);
  }
  ASSERT_TRUE(RunUntilState(State::Revive, 120));
  ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/NoThanks") != nullptr; }, 5));
  for (int i = 0; i < 4 && InState(State::Revive); ++i) {
    pad(engine::PadButton::DpadDown, true);
    pad(engine::PadButton::DpadDown, false);
    pad(engine::PadButton::A, true);
    pad(engine::PadButton::A, false);
    app->RunFrames(1);
  }
  ASSERT_TRUE(InState(State::End));
  const std::uint64_t runHash = recorded.RunHash();
  const unsigned score = Basket().scoreCur;
  EXPECT_GT(recorded.balls, 5);
  engine::Destroy(recorded.GetGameObject());

  RunReport& watched = Report();
  watched.Watch(Spawner());
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_End/Content/Replay") != nullptr; }, 5));
  Click("Canvas_End/Content/Replay");
  ASSERT_TRUE(RunUntilState(State::End, 400));
  EXPECT_EQ(watched.RunHash(), runHash) << watched.SummaryLine();
  EXPECT_EQ(Basket().scoreCur, score);

  // B while watching goes back to the main screen.
  Click("Canvas_End/Content/Replay");
  ASSERT_TRUE(RunUntilState(State::Play, 30));
  pad(engine::PadButton::B, true);
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_Main/Content/SongList") != nullptr; }, 10));
  EXPECT_FALSE(Replays().Watching());
}

}  // namespace
