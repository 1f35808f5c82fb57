// The whole game, headless: first launch, a run through every state, a content failure,
// going home, and a second start.
#include "tests/integration/game/GameLaunch.h"

namespace {

using State = GameControl::GameState;

struct Refused : RemoteRequest {
  bool isDone() const override { return true; }
  bool isError() const override { return true; }
  std::string error() const override { return "refused"; }
  float progress() const override { return 1; }
  std::string text() const override { return {}; }
  void Release() override {}
};

class GameFlow : public GameLaunch {};

TEST_F(GameFlow, FirstLaunchRunReviveRetryFailureAndSecondStart) {
  engine::Reachability::SetOverride(true);
  Launch();
  ASSERT_TRUE(RunUntilState(State::Tutorial));
  GameControl* control = GameControl::Instance();
  EXPECT_TRUE(hooks.Has("Song_Start " + GameData::SongFileList[0] + " 0 0 0"));
  EXPECT_FALSE(hooks.Has("Show Main init"));
  EXPECT_EQ(hooks.Count("FadeHide"), 1);
  EXPECT_TRUE(control->go_play->ActiveSelf());
  EXPECT_TRUE(engine::SettingsStore::Instance().HasKey("FirstPlay"));

  // The first slide to the right starts the run.
  hooks.down = true;
  hooks.delta = 2;
  ASSERT_TRUE(RunUntilState(State::Play));
  hooks.down = false;
  app->RunSeconds(1);
  EXPECT_GT(hooks.spawnerSteps, 40);

  // The last life lost: the revive offer, then a revive, then the second loss ends the run.
  ASSERT_FALSE(GameData::isReviveYet);
  control->SwichState(State::Revive);
  EXPECT_TRUE(hooks.Has("Show Revive init"));
  control->Revive();
  EXPECT_EQ(control->stateCur, State::Play);
  ASSERT_TRUE(GameData::isReviveYet);
  control->SwichState(State::End);
  EXPECT_TRUE(hooks.Has("Show End init"));
  control->Retry();
  EXPECT_TRUE(hooks.Has("Song_Start " + GameData::SongFileList[0] + " 0 1 0"));
  ASSERT_TRUE(RunUntilState(State::Tutorial));

  // A song whose content does not load: back to the menu, no notice.
  hooks.contentOk = false;
  control->Play(9, Item_Source::Songlist);
  ASSERT_TRUE(RunUntilState(State::Menu));
  EXPECT_FALSE(hooks.Has("notify Check your internet !"));
  hooks.contentOk = true;

  // Home: the start scene again and a new GameControl. The first launch skipped the remote
  // check, so this start makes it; the next one does not.
  int requests = 0;
  remote.answer = [&](const std::string&) -> std::shared_ptr<RemoteRequest> {
    ++requests;
    return std::make_shared<Refused>();
  };
  hooks.calls.clear();
  app->App().Scenes().LoadScene(app::kStartScene);
  ASSERT_TRUE(RunUntil([&] { return hooks.Has("Show Main init"); }));
  EXPECT_NE(GameControl::Instance(), control);
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(hooks.Has("LoadMusicAndPlay 9 1"));  // the last song played as menu music
  hooks.calls.clear();
  app->App().Scenes().LoadScene(app::kStartScene);
  ASSERT_TRUE(RunUntil([&] { return hooks.Has("Show Main init"); }));
  EXPECT_EQ(requests, 1);
  remote.answer = nullptr;

  // A second start of the game: the record is back, the main screen opens (offline).
  engine::Reachability::SetOverride(false);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return hooks.Has("Show Main init"); }));
  EXPECT_EQ(GameData::userData->indexLastSong, 9);
  EXPECT_EQ(GameData::userData->GetSongUnlockAmount(), 3);
  EXPECT_EQ(GameControl::Instance()->stateCur, State::Menu);
  EXPECT_FALSE(hooks.Has("Samples.Load " + GameData::SongFileList[0]));
}

TEST_F(GameFlow, MusicFailureShowsTheNotice) {
  engine::Reachability::SetOverride(false);
  hooks.musicOk = false;
  Launch();
  ASSERT_TRUE(RunUntilState(State::LoadToPlay));
  ASSERT_TRUE(RunUntilState(State::Menu));
  EXPECT_TRUE(hooks.Has("notify Check your internet !"));
  // The first launch's failed run opens the main screen rather than leave the cover up.
  ASSERT_TRUE(RunUntil([&] { return hooks.Has("Show Main init"); }));
  EXPECT_TRUE(hooks.Has("FadeHide"));
}

}  // namespace
