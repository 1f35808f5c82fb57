/*
 * Opens, closes and looks up screens through the manager, against the full set of screens that the
 * fixture builds. Each test addresses a screen by its UIType, then reads whether its game object
 * is active or what its labels and images hold. The second argument of Show decides whether the
 * contents are filled again, and that of Close whether the content tween plays before the screen
 * is hidden.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "screens/Canvas_Main.h"
#include "screens/Canvas_Play.h"
#include "tests/unit/screens/ScreensFixture.h"

using ScreenManager = ScreensFixture;

TEST_F(ScreenManager, EveryListedScreenStartsClosedAndOpensByType) {
  for (const auto& menu : Manager().listMenu) EXPECT_FALSE(menu->GetGameObject().ActiveSelf()) << UITypeName(menu->UI_Type);
  Manager().Show(UIType::BallShop, true);
  Manager().Show(UIType::Play, true);
  EXPECT_TRUE(Manager().GetUI(UIType::BallShop)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Manager().GetUI(UIType::Play)->GetGameObject().ActiveSelf());
  Manager().Close(UIType::BallShop, false);
  EXPECT_FALSE(Manager().GetUI(UIType::BallShop)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Manager().GetUI(UIType::Play)->GetGameObject().ActiveSelf()) << "closing one screen closes no other";
}

TEST_F(ScreenManager, ReopeningWithoutInitKeepsContents) {
  auto& play = Screen<Canvas_Play>(UIType::Play);
  Manager().Show(UIType::Play, true);
  // Two marks tell a plain reopening from a refill: the life count set here must survive Show with
  // false, and the ball picked while the screen is closed must appear only after Show with true.
  play.SetLife(2);
  Manager().Close(UIType::Play, false);
  User().indexBallPick = 4;
  Manager().Show(UIType::Play, false);
  EXPECT_EQ(play.txt_life->text, "2x");
  EXPECT_EQ(play.img_ball->sprite, "art/balls/ball_00.svg") << "not refilled";
  Manager().Show(UIType::Play, true);
  EXPECT_EQ(play.img_ball->sprite, "art/balls/ball_04.svg");
}

TEST_F(ScreenManager, UnknownTypeLogsAndFirstOfTwoDuplicatesWins) {
  auto& manager = Manager();
  auto* main = manager.GetUI(UIType::Main);
  auto* play = manager.GetUI(UIType::Play);
  // The list is cut down to these two with Play in front, so the order of lookup is known. It also
  // leaves BallShop out, which the second half of the test relies on.
  manager.listMenu = {engine::Ref<MonoUIMenu>(play), engine::Ref<MonoUIMenu>(main)};
  main->UI_Type = UIType::Play;  // a second screen claiming the same type
  EXPECT_EQ(manager.GetUI(UIType::Play), play);
  manager.Show(UIType::Play, false);
  EXPECT_FALSE(main->GetGameObject().ActiveSelf());

  EXPECT_EQ(manager.GetUI(UIType::BallShop), nullptr);
  EXPECT_EQ(LogCount("Error!!!! BallShop"), 1);
  manager.Show(UIType::BallShop, true);  // nothing to show, nothing crashes
  manager.Close(UIType::BallShop, true);
}

TEST_F(ScreenManager, AnimatedCloseWaitsForTheFade) {
  Manager().Show(UIType::Main, false);
  MonoUIMenu& main = *Manager().GetUI(UIType::Main);
  main.twa_content->duration = 0.5;
  Manager().Close(UIType::Main, true);
  // The first 0.3 s end inside the 0.5 s fade; the second bring the total to 0.6 s, past its end.
  app.RunSeconds(0.3);
  EXPECT_TRUE(main.GetGameObject().ActiveSelf());
  app.RunSeconds(0.3);
  EXPECT_FALSE(main.GetGameObject().ActiveSelf());

  Manager().Show(UIType::Main, false);
  main.twa_content->duration = 0;
  Manager().Close(UIType::Main, true);
  EXPECT_FALSE(main.GetGameObject().ActiveSelf()) << "a zero fade closes at once";
}

TEST_F(ScreenManager, ShowFlagActivatesOnceAndFalseDestroys) {
  MonoUIMenu& retry = *Manager().GetUI(UIType::Retry);
  retry.Show(true);
  EXPECT_TRUE(retry.GetGameObject().ActiveSelf());
  retry.GetGameObject().SetActive(false);
  retry.Show(true);  // already shown: nothing changes
  EXPECT_FALSE(retry.GetGameObject().ActiveSelf());
  // The Ref is taken while the screen still exists, because it can be tested after the destruction
  // and the plain reference cannot.
  engine::Ref<MonoUIMenu> ref(&retry);
  retry.Show(false);
  app.RunFrames(1);
  EXPECT_FALSE(ref) << "destroyed";
}
