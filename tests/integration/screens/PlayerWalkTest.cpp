// A player's walk through the whole game, pressing the real buttons: the first launch into
// the first song, a lost run and its result, home, buying songs and a ball, the next song
// from the result screen, and a pause.
#include <string>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTree.h"
#include "game/BallSkins.h"
#include "game/GameData.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "tests/integration/screens/PlayerWalk.h"
#include "engine/render/Rasterizer.h"

namespace {

class Walk : public PlayerWalk {
 protected:
  [[nodiscard]] std::string Text(std::string_view path) const {
    engine::GameObject* object = At(path);
    auto* label = object ? object->GetComponentInChildren<engine::Label>() : nullptr;
    return label ? label->text : engine::Concat("<", path, " not shown>");
  }
  [[nodiscard]] BallCreatorControl& Spawner() const { return *BallCreatorControl::Instance(); }
  [[nodiscard]] BasketControl& Basket() const { return *Spawner().basket; }
  [[nodiscard]] engine::AudioSource& Music() const { return *SoundManager::Instance()->getChannel(0); }

  // The first slide to the right ends the tutorial; a leftward one does not.
  void SlidePastTheTutorial() {
    Slide(375, 250);
    EXPECT_TRUE(InState(State::Tutorial));
    Release(250);
    Slide(250, 450);
    EXPECT_TRUE(InState(State::Play));
    Release(450);
  }
  // Lets the bot play until `progress` of the song's notes are thrown.
  void PlayWithTheBotUntil(float progress) {
    auto& bot = app->World().CreateObject("Bot").AddComponent<AutoplayBot>(BotSettings{.kind = BotKind::Perfect});
    bot.Watch(Spawner());
    ASSERT_TRUE(RunUntil([&] { return Spawner().progressCur >= progress; }, 200));
    engine::Destroy(bot.GetGameObject());
    app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {375, 900}});
  }
  // The player parks the basket at the court's right end and lets the balls go by.
  void LoseTheLives() {
    Slide(60, 740);
    ASSERT_TRUE(RunUntilState(State::Revive, 120));
    Release(740);
  }
};

TEST_F(Walk, FirstLaunchPlaysTheFirstSongAndTheLostRunIsPaidSavedAndShownAtHome) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 10)) << "the splash leads into the first song";
  EXPECT_EQ(At("Canvas_Main"), nullptr);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(GameData::curSongIndex, GameData::GetIndexSong(0));
  EXPECT_NE(At("Canvas_Play/Tutorial"), nullptr);
  EXPECT_FALSE(CoverShown()) << "the splash's cover is lifted for the first song";
  EXPECT_EQ(At("UI_Waitting/Container"), nullptr);
  Spawner().SetSeed(5);

  SlidePastTheTutorial();
  PlayWithTheBotUntil(0.7f);
  const int caught = Basket().ballCount;
  EXPECT_GT(caught, 10);
  EXPECT_EQ(Basket().lifeLost, 0);
  LoseTheLives();
  EXPECT_EQ(Text("Canvas_Play/Content/TopBar/Lives/Value"), "0x");

  // The offer counts down; the player declines.
  ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/NoThanks") != nullptr; }, 5));
  Click("UI_Revive/NoThanks");
  ASSERT_TRUE(InState(State::End));
  EXPECT_EQ(At("UI_Revive"), nullptr);
  EXPECT_EQ(At("Canvas_Play"), nullptr);

  // Two stars for 70 % of the song, plus the star balls caught, on top of a new player's 3.
  const int paid = 2 + GameData::StarBonusEarned;
  const unsigned score = Basket().scoreCur;
  EXPECT_EQ(GameData::userData->coin, 3 + paid);
  EXPECT_EQ(Text("Canvas_End/Content/Dialog/Score"), std::to_string(score));
  EXPECT_EQ(Text("Canvas_End/Content/Dialog/Video/Bonus"), engine::Concat("(", paid, ")"));
  EXPECT_FLOAT_EQ(At("Canvas_End/Content/Dialog/Rating/Fill")->GetComponent<engine::UiImage>()->fillAmount, 0.666f);
  ASSERT_TRUE(RunUntil([&] { return Text("Canvas_End/Content/Dialog/Stars/Value") == std::to_string(3 + paid); }, 5));
  const UserData stored = StoredRecord();
  EXPECT_EQ(stored.coin, 3 + paid);
  EXPECT_EQ(stored.countPlay, 1);
  ASSERT_NE(stored.GetResultOf(0), nullptr);
  EXPECT_EQ(stored.GetResultOf(0)->bestscore, static_cast<int>(score));
  EXPECT_EQ(stored.GetResultOf(0)->star, 2);

  // Offline the video that doubles the stars is not available.
  Click("Canvas_End/Content/Dialog/Video");
  EXPECT_EQ(Notices("Video ads isn't available!"), 1);
  EXPECT_EQ(GameData::userData->coin, 3 + paid);

  // Home: the start scene with its splash again, then a new game scene on the main screen.
  const GameControl* firstGame = GameControl::Instance();
  Click("Canvas_End/Content/Home");
  ASSERT_TRUE(RunUntil([&] { return At("Splash") != nullptr; }, 1));
  EXPECT_EQ(GameControl::Instance(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_Main/Content/SongList/Content/Song0") != nullptr; }, 10));
  EXPECT_NE(GameControl::Instance(), firstGame);
  EXPECT_TRUE(InState(State::Menu));
  EXPECT_TRUE(RunUntil([&] { return !CoverShown(); }, 1));
  EXPECT_EQ(Text("Canvas_Main/Content/Stars/Value"), std::to_string(3 + paid));
  EXPECT_EQ(Text("Canvas_Main/Content/SongList/Content/Song0/Score"), std::to_string(score));
  EXPECT_NE(At("Canvas_Main/Content/SongList/Content/Song0/StarSlot1/Star"), nullptr);
  EXPECT_EQ(At("Canvas_Main/Content/SongList/Content/Song0/StarSlot2/Star"), nullptr);
  // The song just played loops as menu music (read from the cache on another thread).
  EXPECT_TRUE(RunUntil([&] { return Music().IsPlaying(); }, 10, std::chrono::milliseconds(1)));
  EXPECT_TRUE(Music().Loop());
}

TEST_F(Walk, ReturningPlayerBuysASongCannotAffordAnotherAndBuysAndPicksABall) {
  UserData record = UserData::NewRecord();
  record.coin = 8;
  StoreReturningPlayer(record);
  Launch();
  const std::string list = "Canvas_Main/Content/SongList/Content/";
  ASSERT_TRUE(RunUntil([&] { return At(list + "Song45") != nullptr; }, 12));
  EXPECT_EQ(Text("Canvas_Main/Content/Stars/Value"), "8");
  EXPECT_EQ(Text("Canvas_Main/Content/Songs/Value"), "3/46");

  // Song 3 costs 3 stars.
  EXPECT_EQ(Text(list + "Song3/Buy"), "3x");
  Click(list + "Song3/Buy");
  EXPECT_NE(At(list + "Song3/Play"), nullptr);
  EXPECT_EQ(At(list + "Song3/Buy"), nullptr);
  EXPECT_EQ(Text("Canvas_Main/Content/Stars/Value"), "5");
  EXPECT_EQ(Text("Canvas_Main/Content/Songs/Value"), "4/46");
  EXPECT_EQ(StoredRecord().coin, 5);
  EXPECT_EQ(StoredRecord().CheckUnlock(3), 0);

  // Song 11 costs 7: a notice, and nothing changes.
  EXPECT_EQ(Text(list + "Song11/Buy"), "7x");
  Click(list + "Song11/Buy");
  EXPECT_EQ(Notices("Not enough star!!!"), 1);
  EXPECT_NE(At(list + "Song11/Buy"), nullptr);
  EXPECT_EQ(StoredRecord().coin, 5);
  EXPECT_EQ(StoredRecord().CheckUnlock(11), 7);

  // The shop opens on the picked ball; ball 1 costs 3 stars.
  Click("Canvas_Main/Content/BallShop");
  EXPECT_EQ(At("Canvas_Main"), nullptr);
  ASSERT_NE(At("UI_BallShop"), nullptr);
  EXPECT_EQ(Text("UI_BallShop/Content/Stars/Value"), "5");
  EXPECT_EQ(At("UI_BallShop/Content/Buy"), nullptr);
  Click("UI_BallShop/Content/Grid/Content/Ball1");
  EXPECT_EQ(Text("UI_BallShop/Content/Buy"), "3x");
  EXPECT_EQ(GameData::userData->indexBallPick, 0) << "a ball for sale is only looked at";
  Click("UI_BallShop/Content/Buy");
  EXPECT_EQ(At("UI_BallShop/Content/Buy"), nullptr);
  EXPECT_EQ(Text("UI_BallShop/Content/Stars/Value"), "2");
  const UserData stored = StoredRecord();
  EXPECT_EQ(stored.coin, 2);
  EXPECT_EQ(stored.listBallUnlocked[1], 0);
  EXPECT_EQ(stored.indexBallPick, 1);

  // Back home the main screen shows the new ball and the stars left.
  Click("UI_BallShop/Content/Back");
  EXPECT_EQ(At("UI_BallShop"), nullptr);
  ASSERT_NE(At("Canvas_Main"), nullptr);
  EXPECT_EQ(Text("Canvas_Main/Content/Stars/Value"), "2");
  EXPECT_EQ(At("Canvas_Main/Content/Ball/Picture")->GetComponent<engine::UiImage>()->sprite, BallSkins::Picture(1));
}

TEST_F(Walk, NextSongFromTheResultScreenAndAPauseThatKeepsTheMusicWhereItWas) {
  UserData record = UserData::NewRecord();
  record.coin = 5;
  StoreReturningPlayer(record);
  Launch();
  const std::string list = "Canvas_Main/Content/SongList/Content/";
  ASSERT_TRUE(RunUntil([&] { return At(list + "Song1/Play") != nullptr; }, 12));
  Click(list + "Song1/Play");
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(GameData::curSongIndex, 1);
  EXPECT_EQ(At("Canvas_Main"), nullptr);
  Spawner().SetSeed(9);
  SlidePastTheTutorial();
  LoseTheLives();
  // The offer runs out by itself.
  ASSERT_TRUE(RunUntilState(State::End, 15));
  EXPECT_EQ(GameData::userData->coin, 5 + GameData::StarBonusEarned);

  // The first suggestion is the first song for stars: buy it here, then play it.
  const std::string next = "Canvas_End/Content/Suggestion1/";
  EXPECT_EQ(Text(next + "Title"), GameData::SongNameList[3].substr(0, GameData::SongNameList[3].find('_')));
  Click(next + "Buy");
  ASSERT_NE(At(next + "Play"), nullptr);
  EXPECT_EQ(GameData::userData->coin, 2 + GameData::StarBonusEarned);
  ASSERT_TRUE(RunUntil([&] { return Text("Canvas_End/Content/Dialog/Stars/Value") ==
                                    std::to_string(GameData::userData->coin); }, 5));
  Click(next + "Play");
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 3));
  EXPECT_EQ(At("Canvas_End"), nullptr);
  ASSERT_TRUE(RunUntilLoaded()) << "the song's audio comes from the content folder";
  EXPECT_EQ(GameData::curSongIndex, 3);
  EXPECT_EQ(GameData::userData->indexLastSong, 3);
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(At("UI_Waitting/Container"), nullptr);

  // A few seconds into the song, the pause button stops the game and the music together.
  Spawner().SetSeed(3);
  SlidePastTheTutorial();
  RunSeconds(4);
  ASSERT_TRUE(Music().IsPlaying());
  Click("Canvas_Play/Content/TopBar/PauseButton");
  ASSERT_NE(At("Canvas_Play/Pause"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  const double pausedAt = Music().Time();
  const int thrown = Spawner().indexCur;
  RunSeconds(3);
  EXPECT_DOUBLE_EQ(Music().Time(), pausedAt);
  EXPECT_EQ(Spawner().indexCur, thrown);

  // The gear opens the settings over the paused run; closing them goes back to the panel.
  Click("Canvas_Play/Pause/Dialog/Settings");
  ASSERT_NE(At("UI_Settings/Panel"), nullptr);
  RunSeconds(1);
  Click("UI_Settings/Panel/Dialog/Done");
  EXPECT_EQ(At("UI_Settings/Panel"), nullptr);
  EXPECT_NE(At("Canvas_Play/Pause/Dialog"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_DOUBLE_EQ(Music().Time(), pausedAt);

  // Resume: 3, 2, 1 over the still court, then the song goes on from where it stopped,
  // and the balls with it.
  Click("Canvas_Play/Pause/Dialog/Resume");
  const double resumedAt = app->App().GetClock().UnscaledTime();
  EXPECT_NE(At("Canvas_Play/Pause/Countdown"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return Music().Time() > pausedAt; }, 5));
  EXPECT_NEAR(app->App().GetClock().UnscaledTime() - resumedAt, 3, 0.05) << "the music holds for the countdown";
  EXPECT_EQ(Spawner().indexCur, thrown);
  EXPECT_EQ(At("Canvas_Play/Pause"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  RunSeconds(2);
  EXPECT_NEAR(Music().Time(), pausedAt + 2, 0.05);
  EXPECT_GT(Spawner().indexCur, thrown);
  EXPECT_TRUE(InState(State::Play));
}

}  // namespace

// Every picture the game shows is rasterised before its first draw: a walk drawn off-screen
// from the splash through the song list, a run lost and declined, the result screen and the
// ball shop, and home again (both scenes load anew), rasterises nothing while drawing.
TEST_F(Walk, NoPictureOfTheGameIsRasterisedByItsFirstDraw) {
  UserData record = UserData::NewRecord();
  record.coin = 8;
  StoreReturningPlayer(record);
  Launch(/*window=*/true);
  ASSERT_NE(DrawnWindow(), nullptr);
  const engine::SpriteCache& sprites = DrawnWindow()->GetRasterizer().Sprites();
  const std::string list = "Canvas_Main/Content/SongList/Content/";
  ASSERT_TRUE(RunUntil([&] { return At(list + "Song1/Play") != nullptr && !CoverShown(); }, 12));
  Click(list + "Song1/Play");
  ASSERT_TRUE(RunUntilLoaded());
  Spawner().SetSeed(9);
  SlidePastTheTutorial();
  LoseTheLives();
  ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/NoThanks") != nullptr; }, 5));
  Click("UI_Revive/NoThanks");
  ASSERT_TRUE(InState(State::End));
  RunSeconds(2);
  Click("Canvas_End/Content/Home");
  ASSERT_TRUE(RunUntil([&] { return At(list + "Song0") != nullptr && !CoverShown(); }, 12));
  Click("Canvas_Main/Content/BallShop");
  Click("UI_BallShop/Content/Grid/Content/Ball1");
  Click("UI_BallShop/Content/Buy");
  Click("UI_BallShop/Content/Back");
  RunSeconds(1);

  EXPECT_GE(app->App().Scenes().LoadCount(), 4);
  EXPECT_GT(sprites.Rasterisations(), 30);
  EXPECT_EQ(sprites.DrawRasterisations(), 0);
  EXPECT_EQ(sprites.WaitedDraws(), 0);
}

namespace {

class LeavingWalk : public PlayerWalk {
 protected:
  // A returning player in the first seconds of song 1.
  void StartARun() {
    StoreReturningPlayer(UserData::NewRecord());
    Launch();
    const std::string play = "Canvas_Main/Content/SongList/Content/Song1/Play";
    ASSERT_TRUE(RunUntil([&] { return At(play) != nullptr && !CoverShown(); }, 12));
    Click(play);
    ASSERT_TRUE(RunUntilLoaded());
    Slide(250, 450);
    Release(450);
    ASSERT_TRUE(InState(State::Play));
    RunSeconds(2);
  }
  void PressAt(engine::Vec2 point) {
    app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = point});
    app->RunFrames(1);
    app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = point});
    app->RunFrames(1);
  }
};

// Home on the pause panel, then resume (pressed or Escape) before the fade is over: the way
// home goes on; the run is not left playing under the cover.
TEST_F(LeavingWalk, HomeFromThePausePanelCompletesWhateverIsPressedAfter) {
  StartARun();
  Click("Canvas_Play/Content/TopBar/PauseButton");
  const std::optional<engine::Vec2> resume = engine::VisiblePoint(*At("Canvas_Play/Pause/Dialog/Resume"));
  ASSERT_TRUE(resume.has_value());
  Click("Canvas_Play/Pause/Dialog/Home");
  RunSeconds(0.2);
  PressAt(*resume);
  app->App().GetInput().PushKey({.key = engine::Key::Escape, .down = true});
  app->App().GetInput().PushKey({.key = engine::Key::Escape, .down = false});
  ASSERT_TRUE(RunUntil([&] { return At("Splash") != nullptr; }, 2)) << "still in state "
                                                                      << static_cast<int>(Game().stateCur);
  EXPECT_EQ(GameControl::Instance(), nullptr);
}

}  // namespace
