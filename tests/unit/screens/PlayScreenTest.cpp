/*
 * Checks the play screen: the lives and score texts, the tutorial hint, the pause panel and the
 * notices shown over a run. The fixture opens the screen before each of its tests, which then move
 * the app on by frames or seconds. Pausing stores the time scale in GameData::timeScaleBackup and
 * sets it to 0; resuming puts the stored scale back, either at once or after a countdown,
 * depending on the player's settings. Both the pause button and Escape lead there, and so does
 * losing focus when the setting allows it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/PlayerSettings.h"
#include "screens/Canvas_Play.h"
#include "screens/ScoreEffect.h"
#include "screens/TextDotAnim.h"
#include "tests/unit/screens/ScreensFixture.h"

class PlayScreen : public ScreensFixture {
 protected:
  PlayScreen() { Manager().Show(UIType::Play, true); }
  Canvas_Play& Play() { return Screen<Canvas_Play>(UIType::Play); }
};

TEST_F(PlayScreen, LivesNeverShowBelowZero) {
  const std::pair<int, const char*> cases[] = {{-2, "0x"}, {0, "0x"}, {5, "5x"}};
  for (const auto& [lives, text] : cases) {
    Play().SetLife(lives);
    EXPECT_EQ(Play().txt_life->text, text) << lives;
  }
}

TEST_F(PlayScreen, ScoreCountsATenthOfTheGapPerFrame) {
  Play().DisplayScore(250);
  // DisplayScore has already taken the first step, so the list starts at 25 and not at 0. Each
  // step is a tenth of the remaining gap, rounded down: 225 / 10 adds 22 for 47, then 203 / 10
  // adds 20 for 67.
  std::vector<std::string> shown{Play().txt_score->text};
  // A gap under 10 must still move by at least 1, or the count would never reach 250; the limit of
  // 60 frames turns such a stall into a failure and not an endless loop.
  for (int i = 0; i < 60 && Play().scoreDisplay != 250; ++i) {
    app.RunFrames(1);
    shown.push_back(Play().txt_score->text);
  }
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], "25");
  EXPECT_EQ(shown[1], "47");
  EXPECT_EQ(shown[2], "67");
  EXPECT_EQ(shown.back(), "250");
  EXPECT_EQ(Play().scoreDisplay, 250u);

  Play().DisplayScore(0);  // a new run
  // A lower score is taken over at once, with no counting down from 250.
  EXPECT_EQ(Play().txt_score->text, "0");
  EXPECT_EQ(Play().scoreDisplay, 0u);
}

TEST_F(PlayScreen, ClosedScreenShowsTheFinalScoreWithoutCounting) {
  Manager().Close(UIType::Play, false);
  Play().DisplayScore(300);
  // The text takes the whole score in one step while the counter stays at 0.
  EXPECT_EQ(Play().txt_score->text, "300");
  EXPECT_EQ(Play().scoreDisplay, 0u);
}

TEST_F(PlayScreen, TutorialHintShowsAndFadesAway) {
  engine::GameObject& hint = Play().twA_tutorial->GetGameObject();
  EXPECT_FALSE(hint.ActiveSelf());
  Play().ShowTutorial();
  EXPECT_TRUE(hint.ActiveSelf());
  EXPECT_TRUE(Play().anim_tutorial->IsPlaying());
  app.RunSeconds(1);
  Play().HideTutorial();
  EXPECT_FALSE(Play().anim_tutorial->IsPlaying());
  // Waits for the fade's own duration plus a margin, so the test still holds when that duration is
  // changed.
  app.RunSeconds(Play().twA_tutorial->duration + 0.1);
  EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(PlayScreen, PauseStopsTimeAndResumeRestoresTheScaleInForce) {
  for (const bool countdown : {false, true}) {
    PlayerSettings().SetResumeCountdown(countdown);
    // A scale of 0.5 and not 1, so that a resume which simply set normal speed would fail.
    engine::Time::SetTimeScale(0.5);
    Click(*Play().GetGameObject().FindChild("Content/TopBar/PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(GameData::timeScaleBackup, 0.5f);
    engine::GameObject& panel = Play().ui_Pause->GetGameObject();
    ASSERT_TRUE(panel.ActiveSelf());
    Click(*panel.FindChild("Dialog/Resume"));
    if (countdown) {
      // 3, 2, 1 on real time over the still court, then the run goes on.
      EXPECT_EQ(engine::Time::timeScale(), 0);
      EXPECT_TRUE(panel.ActiveSelf());
      // The countdown sits in the same panel as the dialog, so the panel has to stay active and
      // only the dialog is hidden.
      EXPECT_FALSE(panel.FindChild("Dialog")->ActiveSelf());
      ASSERT_TRUE(panel.FindChild("Countdown")->ActiveSelf());
      EXPECT_EQ(Play().ui_Pause->txt_countdown->text, "3");
      // Each number stands for one second: at 1.5 s it is 2, and after 3.05 s in all the countdown
      // is over. It has to run on real time, because the time scale is 0 throughout.
      app.RunSeconds(1.5);
      EXPECT_EQ(Play().ui_Pause->txt_countdown->text, "2");
      EXPECT_EQ(engine::Time::timeScale(), 0);
      app.RunSeconds(1.55);
    }
    EXPECT_EQ(engine::Time::timeScale(), 0.5) << "countdown " << countdown;
    EXPECT_FALSE(panel.ActiveSelf()) << "countdown " << countdown;
  }
}

TEST_F(PlayScreen, EscapePausesOnlyWhileNothingCoversThePlayScreen) {
  const auto escape = [this] {
    app.App().GetInput().PushKey({.key = engine::Key::Escape, .down = true});
    app.App().GetInput().PushKey({.key = engine::Key::Escape, .down = false});
    app.RunFrames(1);
  };
  // With the countdown off the second Escape resumes within its frame, which the checks below
  // expect.
  PlayerSettings().SetResumeCountdown(false);
  engine::GameObject& panel = Play().ui_Pause->GetGameObject();
  escape();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(panel.ActiveSelf());
  escape();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(panel.ActiveSelf());

  // The play screen is still open under each of these, so being open is not enough for Escape to
  // pause.
  for (UIType above : {UIType::Revive, UIType::End}) {
    Manager().Show(above, false);
    escape();
    EXPECT_EQ(engine::Time::timeScale(), 1) << UITypeName(above) << " stays running";
    EXPECT_FALSE(panel.ActiveSelf()) << UITypeName(above);
    Manager().Close(above, false);
  }
}

TEST_F(PlayScreen, PausingDuringTheResumeCountdownBringsThePanelBack) {
  const auto escape = [this] {
    app.App().GetInput().PushKey({.key = engine::Key::Escape, .down = true});
    app.RunFrames(1);
  };
  // The countdown setting is not touched here, so the test relies on it being on from the start.
  engine::GameObject& panel = Play().ui_Pause->GetGameObject();
  escape();  // pause
  escape();  // resume: the countdown starts
  ASSERT_TRUE(Play().ui_Pause->CountingDown());
  app.RunSeconds(1);
  escape();  // back to the panel
  EXPECT_FALSE(Play().ui_Pause->CountingDown());
  EXPECT_TRUE(panel.FindChild("Dialog")->ActiveSelf());
  // The window losing focus now changes nothing; the scale to go back to is still the run's.
  app.App().SetApplicationPaused(true);
  app.App().SetApplicationPaused(false);
  // Longer than the whole countdown of three seconds, so one that had not been stopped would have
  // set the time running by now.
  app.RunSeconds(4);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(panel.ActiveSelf());
  // The second pause came while the scale was already 0. Storing that 0 would make the next resume
  // put back a scale of 0 and leave the run frozen.
  EXPECT_FLOAT_EQ(GameData::timeScaleBackup, 1);
  escape();
  app.RunSeconds(3.05);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(PlayScreen, LosingFocusPausesARunButNotTheMainScreen) {
  struct Case {
    const char* where;
    UIType shown;
    bool setting;
    bool pauses;
  };
  const Case cases[] = {
      {"a run", UIType::Play, true, true},
      {"a run, the setting off", UIType::Play, false, false},
      {"the main screen", UIType::Main, true, false},
      {"the revive offer", UIType::Revive, true, false},
  };
  engine::GameObject& panel = Play().ui_Pause->GetGameObject();
  for (const Case& c : cases) {
    Manager().Close(UIType::Play, false);
    Manager().Show(c.shown, false);
    // The play screen is opened along with the offer; without it the case would pass merely
    // because no run was on screen.
    if (c.shown == UIType::Revive) Manager().Show(UIType::Play, false);
    PlayerSettings().SetPauseOnFocusLoss(c.setting);
    engine::Time::SetTimeScale(1);
    app.App().SetApplicationPaused(true);  // what the window does when it loses focus
    app.RunFrames(1);
    EXPECT_EQ(panel.ActiveSelf(), c.pauses) << c.where;
    EXPECT_EQ(engine::Time::timeScale(), c.pauses ? 0 : 1) << c.where;
    // Focus back: the run stays paused until the player resumes it.
    app.App().SetApplicationPaused(false);
    app.RunFrames(1);
    EXPECT_EQ(panel.ActiveSelf(), c.pauses) << c.where;
    // Hides the panel without resuming, so the time scale may still be 0; the next case sets it to
    // 1 itself.
    panel.SetActive(false);
    Manager().Close(c.shown, false);
  }
}

TEST(ScoreEffectTexts, PlusStarSignsAndDots) {
  EXPECT_EQ(ScoreEffect::PlusStarText(3), "+3");
  EXPECT_EQ(ScoreEffect::PlusStarText(-3), "-3");
  EXPECT_EQ(ScoreEffect::PlusStarText(0), "");
  // A dot is added every ten frames and the cycle is thirty frames long, so frame 29 shows three
  // dots and frame 30 one again.
  const std::pair<int, const char*> dots[] = {{0, "."}, {9, "."}, {10, ".."}, {19, ".."}, {20, "..."}, {29, "..."}, {30, "."}};
  for (const auto& [frame, text] : dots) EXPECT_EQ(TextDotAnim::DotsFor(frame), text) << frame;
}

TEST_F(PlayScreen, SpawnedNoticeShowsAndGoesAway) {
  ScoreEffect::Instance()->Spawn_notify({}, "Check your internet !");
  app.RunFrames(1);
  EXPECT_EQ(Notices("Check your internet !"), 1);
  app.RunSeconds(2.5);
  EXPECT_EQ(Notices("Check your internet !"), 0);
  engine::GameObject* perfect = ScoreEffect::Instance()->Spawn_Text_Effect({}, 200);
  ASSERT_NE(perfect, nullptr);
  EXPECT_FLOAT_EQ(perfect->GetTransform().LocalScale().x, 1.0f);
}
