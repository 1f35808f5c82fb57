#include <gtest/gtest.h>

#include "tests/unit/engine/storage/StorageFaults.h"
#include "tests/unit/game/SceneFixture.h"

namespace {

using State = GameControl::GameState;

class GameControlTest : public SceneFixture {
 protected:
  GameControlTest() { GameControl::firstOpen = false; }

  // From a second start to Tutorial with song `index`.
  GameControl& LoadedRun(int index = 4) {
    GameControl& control = Build(true);
    app.RunFrames(5);
    control.Play(index, Item_Source::Songlist);
    EXPECT_TRUE(RunUntil(control, State::Tutorial));
    return control;
  }
  // From a second start through a load that is expected to fail.
  GameControl& LoadedRunOrMenu() {
    GameControl& control = Build(true);
    app.RunFrames(5);
    control.Play(4, Item_Source::Songlist);
    EXPECT_EQ(control.stateCur, State::LoadToPlay);
    EXPECT_TRUE(RunUntil(control, State::Menu));
    app.RunSeconds(2);
    return control;
  }
};

TEST_F(GameControlTest, FirstLaunchGoesStraightIntoTheFirstSong) {
  engine::Reachability::SetOverride(true);
  GameControl::firstOpen = true;
  GameControl& control = Build(false);
  app.RunFrames(1);
  EXPECT_TRUE(Store().HasKey("FirstPlay"));
  EXPECT_EQ(control.stateCur, State::LoadToPlay);
  EXPECT_FALSE(control.go_play->ActiveSelf());
  EXPECT_TRUE(hooks.Has("Song_Start " + GameData::SongFileList[0] + " 0 0 0"));
  EXPECT_TRUE(hooks.Has("song_click 0 0"));
  EXPECT_TRUE(GameControl::firstOpen);  // no remote check on the first launch

  ASSERT_TRUE(RunUntil(control, State::Tutorial));
  EXPECT_TRUE(control.go_play->ActiveSelf());
  EXPECT_EQ(basket->inits, 1);
  EXPECT_FALSE(hooks.Has("Show Main init"));
  EXPECT_EQ(hooks.Count("FadeHide"), 1);  // the first run hides the splash's cover
  EXPECT_TRUE(hooks.Has("Samples.Load " + GameData::SongFileList[0]));
  for (const char* call : {"WaitingShow", "LoadMusic 0", "Close Main",
                           "Show Play init", "NextBackGround", "InitTop", "SpawnEffect StarEffect",
                           "SpawnEffect JumpEffect", "LoadSpawnBall", "WaitingHide", "ShowTutorial", "song_ap 0"}) {
    EXPECT_TRUE(hooks.Has(call)) << call;
  }
  EXPECT_EQ(GameData::userData->indexLastSong, 0);
}

// The splash's cover lifts when the waiting overlay with its bar is up, not once the load is
// over: the player watches the load instead of a blank cover.
TEST_F(GameControlTest, TheFirstLaunchLiftsTheCoverAsTheLoadBegins) {
  GameControl& control = Build(false);
  app.RunFrames(1);
  ASSERT_EQ(control.stateCur, State::LoadToPlay);
  EXPECT_FALSE(hooks.Has("Samples.Load " + GameData::SongFileList[0])) << "still in the load's first second";
  EXPECT_TRUE(hooks.Has("WaitingShow"));
  EXPECT_EQ(hooks.Count("FadeHide"), 1);
}

TEST_F(GameControlTest, SecondStartOpensTheMainScreenWithTheLastSong) {
  Store().SetString("saveData", R"({"indexLastSong":7})");
  engine::Reachability::SetOverride(false);
  GameControl::firstOpen = true;
  GameControl& control = Build(true);
  EXPECT_TRUE(hooks.calls.empty());  // the controller reaches the services from its Start on
  app.RunFrames(6);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"LoadSound", "stopBGM 0 0", "LoadMusicAndPlay 7 1", "Show Main init",
                                                   "FadeHide"}));
  EXPECT_EQ(control.stateCur, State::Menu);
  EXPECT_TRUE(GameControl::firstOpen);  // offline: the check is still owed
}

TEST_F(GameControlTest, TutorialEndsOnlyWithASlideOfMoreThanOneUnitToTheRight) {
  GameControl& control = LoadedRun();
  const int updatesBefore = basket->updates;
  hooks.down = true;
  for (float delta : {1.0f, -3.0f, 0.5f}) {
    hooks.delta = delta;
    app.RunFrames(2);
    EXPECT_EQ(control.stateCur, State::Tutorial) << delta;
  }
  EXPECT_EQ(basket->updates, updatesBefore);  // the basket stands still in the tutorial
  EXPECT_GT(basket->fixedUpdates, 0);
  EXPECT_EQ(hooks.spawnerSteps, 0);
  hooks.delta = 1.5f;
  app.RunFrames(2);
  EXPECT_EQ(control.stateCur, State::Play);
  EXPECT_EQ(hooks.Count("HideTutorial"), 1);
  EXPECT_EQ(hooks.Count("StartGame 10"), 1);  // the spawner gets the loaded notes
  EXPECT_GT(basket->updates, updatesBefore);
  EXPECT_GT(shooter->updates, 0);
  EXPECT_GT(hooks.spawnerSteps, 0);
}

TEST_F(GameControlTest, ReviveOnceThenTheRunEndsAndRetryReplays) {
  GameControl& control = LoadedRun(4);
  control.stateCur = State::Play;
  hooks.calls.clear();
  GameData::revive.beatIndex = 17;

  ASSERT_FALSE(GameData::isReviveYet);
  control.SwichState(State::Revive);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"stopBGM 0 0.5", "Show Revive init"}));
  hooks.calls.clear();
  control.Revive();
  EXPECT_EQ(hooks.calls,
            (std::vector<std::string>{"ReviveSpawner 17", "ReviveBasket", "Close Revive", "Show Play again"}));
  EXPECT_EQ(control.stateCur, State::Play);
  EXPECT_TRUE(GameData::isReviveYet);  // the next loss of the last life ends the run

  hooks.calls.clear();
  control.SwichState(State::End);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"stopBGM 0 0.5", "Show End init"}));
  hooks.calls.clear();
  control.Retry();
  EXPECT_EQ(control.stateCur, State::LoadToPlay);
  EXPECT_EQ(hooks.calls[0], "Close End");
  EXPECT_TRUE(hooks.Has("Song_Start " + GameData::SongFileList[4] + " 4 1 5"));  // Replay; a time-locked song
  ASSERT_TRUE(RunUntil(control, State::Tutorial));
  EXPECT_FALSE(GameData::isReviveYet);  // cleared for the new run
}

TEST_F(GameControlTest, NoThanksEndsTheRun) {
  GameControl& control = LoadedRun();
  control.stateCur = State::Revive;
  hooks.calls.clear();
  control.NoThanks();
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"Close Play", "Close Revive", "Show End init"}));
  EXPECT_EQ(control.stateCur, State::End);
}

TEST_F(GameControlTest, LoadFailuresGoBackToTheMenu) {
  struct Case {
    bool contentOk;
    bool musicOk;
    bool notice;
  };
  for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(c.contentOk ? "music fails" : "content fails");
    hooks.contentOk = c.contentOk;
    hooks.musicOk = c.musicOk;
    GameControl& control = LoadedRunOrMenu();
    EXPECT_EQ(control.stateCur, State::Menu);
    EXPECT_TRUE(hooks.Has("WaitingHide"));
    EXPECT_EQ(hooks.Has("notify Check your internet !"), c.notice);
    EXPECT_FALSE(hooks.Has("Show Play init"));
    EXPECT_FALSE(control.go_play->ActiveSelf());
    engine::Destroy(control.GetGameObject());
    app.RunFrames(1);
    hooks.calls.clear();
  }
}

TEST_F(GameControlTest, AFailedLoadAfterARunOpensTheMainScreenAgain) {
  // From the main screen a failed load stays there; a retry from the result screen (which
  // has closed itself) would leave only the bare court.
  GameControl& control = LoadedRun();
  control.SwichState(State::End);
  hooks.calls.clear();
  hooks.musicOk = false;
  control.Retry();
  ASSERT_TRUE(RunUntil(control, State::Menu));
  app.RunFrames(5);
  EXPECT_TRUE(hooks.Has("notify Check your internet !"));
  EXPECT_TRUE(hooks.Has("Close Play"));
  EXPECT_TRUE(hooks.Has("Show Main init"));
  EXPECT_FALSE(control.go_play->ActiveSelf());

  // Back on the main screen, another failure changes nothing on it.
  hooks.calls.clear();
  control.Play(4, Item_Source::Songlist);
  ASSERT_TRUE(RunUntil(control, State::Menu));
  app.RunFrames(5);
  EXPECT_FALSE(hooks.Has("Show Main init"));
}

// A run loaded, then a retry whose music failed: the notes in hand belong to a song with no
// music, so tap-to-play on the main screen loads the song again instead of a silent run.
TEST_F(GameControlTest, TapToPlayAfterAFailedLoadLoadsTheSongAgain) {
  GameControl& control = LoadedRun(4);
  control.SwichState(State::End);
  hooks.musicOk = false;
  control.Retry();
  ASSERT_TRUE(RunUntil(control, State::Menu));
  app.RunFrames(5);
  hooks.calls.clear();
  hooks.musicOk = true;
  control.SwichState(State::Play);
  EXPECT_EQ(control.stateCur, State::LoadToPlay);
  EXPECT_FALSE(hooks.Has("StartGame 10"));
  ASSERT_TRUE(RunUntil(control, State::Tutorial));
  EXPECT_TRUE(hooks.Has("Samples.Load " + GameData::SongFileList[4]));
  EXPECT_TRUE(hooks.Has("LoadMusic 4"));
}

TEST_F(GameControlTest, TapToPlayBeforeAnyRunPlaysTheLastSong) {
  Store().SetString("saveData", R"({"indexLastSong":2})");
  GameControl& control = Build(true);
  app.RunFrames(5);
  hooks.calls.clear();
  control.SwichState(State::Play);
  EXPECT_EQ(control.stateCur, State::LoadToPlay);
  EXPECT_TRUE(hooks.Has("Song_Start " + GameData::SongFileList[2] + " 2 0 0"));
  EXPECT_FALSE(hooks.Has("StartGame 10"));
}

TEST_F(GameControlTest, ANewPlayReplacesALoadStillRunning) {
  GameControl& control = Build(true);
  app.RunFrames(5);
  control.Play(3, Item_Source::Songlist);
  app.RunFrames(10);
  control.Play(5, Item_Source::Songlist);
  ASSERT_TRUE(RunUntil(control, State::Tutorial));
  app.RunSeconds(3);
  EXPECT_EQ(hooks.Count("ShowTutorial"), 1);
  EXPECT_FALSE(hooks.Has("Samples.Load " + GameData::SongFileList[3]));
  EXPECT_EQ(GameData::curSongIndex, 5);
}

TEST_F(GameControlTest, OnAFullDiskTheRecordStaysSavesAreRetriedAndThePlayerIsToldOnce) {
  GameControl& control = Build(true);
  app.RunFrames(5);
  {
    const storage_testing::FileSizeLimit full(1);
    GameData::userData->coin = 77;
    EXPECT_FALSE(GameData::Save());
    app.RunSeconds(12);  // retried, still full
    control.Play(4, Item_Source::Songlist);
    app.RunSeconds(3);
    EXPECT_EQ(GameData::userData->coin, 77) << "the record stays in memory";
  }
  EXPECT_EQ(hooks.Count("notify Progress cannot be saved!"), 1);
  app.RunSeconds(engine::SettingsStore::kRetrySeconds + 1);  // room again: the retry saves it
  EXPECT_FALSE(Store().SaveFailing());
  Restart();
  GameData::Load();
  EXPECT_EQ(GameData::userData->coin, 77);
  EXPECT_EQ(GameData::userData->indexLastSong, 4);
}

}  // namespace
