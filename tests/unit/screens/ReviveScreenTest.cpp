/*
 * Checks the revive offer from its opening to the end of its count. Showing the screen starts a
 * fixed sequence: a backdrop, then the group with the continue button, then a count of ten seconds
 * during which the decline option appears. The count eases a value from 0 to 1, which
 * CountdownText turns into the number shown. Pressing continue asks for a video and stops the
 * count, or brings up a notice when there is no video.
 */
#include <gtest/gtest.h>

#include "screens/UI_Revive.h"
#include "tests/unit/screens/ScreensFixture.h"

class ReviveScreen : public ScreensFixture {
 protected:
  UI_Revive& Revive() { return Screen<UI_Revive>(UIType::Revive); }
};

TEST(ReviveCountdown, NumberForEachValue) {
  // The number is 10 less the whole tenths passed: 0.35 has three of them and gives 7, 0.999 has
  // nine and gives 1. Only a full 1 shows 0.
  const std::pair<float, const char*> cases[] = {{0, "10"},   {0.0999f, "10"}, {0.1f, "9"}, {0.35f, "7"},
                                                        {0.5f, "5"}, {0.999f, "1"},   {1, "0"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(UI_Revive::CountdownText(value), text) << value;
}

TEST_F(ReviveScreen, OfferAppearsInStepsAndCountsDown) {
  Manager().Show(UIType::Revive, true);
  EXPECT_EQ(Revive().txt_countdown->text, "10");
  EXPECT_FALSE(Revive().btn_continue->interactable);
  EXPECT_FALSE(Revive().twA_nothank->GetGameObject().ActiveSelf());
  app.RunSeconds(0.7);  // dark backdrop, then the revive group
  EXPECT_TRUE(Revive().btn_continue->interactable);
  app.RunSeconds(1.0);
  EXPECT_EQ(Revive().txt_countdown->text, "7") << "quartic ease-out: 7 after one second";
  EXPECT_FALSE(Revive().twA_nothank->GetGameObject().ActiveSelf());
  app.RunSeconds(1.6);
  EXPECT_TRUE(Revive().twA_nothank->GetGameObject().ActiveSelf()) << "decline offered 2.5 s into the count";
  app.RunSeconds(3);
  EXPECT_EQ(Revive().txt_countdown->text, "1");
  // About 11.3 s since the screen was shown, which covers the opening steps and the whole count of
  // ten seconds.
  app.RunSeconds(5);
  EXPECT_FALSE(Revive().CountdownRunning());
  EXPECT_FLOAT_EQ(Revive().img_circleBar->fillAmount, 1);
}

TEST_F(ReviveScreen, TappingReviveStopsTheCountdown) {
  ads.succeed = true;
  ProvideAds();
  Manager().Show(UIType::Revive, true);
  // Some 9.9 s into the count, so the press comes just before the offer runs out and must still be
  // taken.
  app.RunSeconds(0.7 + 9.9);
  Click(*Revive().btn_continue);
  EXPECT_EQ(ads.videos, 1);
  EXPECT_EQ(ads.lastReward, Orbrook::Utils::RewardType::Continue);
  EXPECT_EQ(ads.lastSource, Item_Source::continue_game);
  EXPECT_FALSE(Revive().CountdownRunning());
  const std::string shown = Revive().txt_countdown->text;
  app.RunSeconds(1);
  EXPECT_EQ(Revive().txt_countdown->text, shown) << "no further count";
  EXPECT_FALSE(GameData::isRevive);
}

TEST_F(ReviveScreen, FailedVideoShowsTheNotice) {
  Manager().Show(UIType::Revive, true);
  app.RunSeconds(0.7);
  Click(*Revive().btn_continue);  // no ad layer: the video is not available
  EXPECT_EQ(Notices("Video ads isn't available!"), 1);
  EXPECT_FALSE(GameData::isRevive);
}

// The quartic ease-out makes the number fall fast and then wait: 7 after one second, 1 from
// about 4.4 s until the ten seconds are over.
TEST_F(ReviveScreen, NumberShownAtEachMomentOfTheCount) {
  Manager().Show(UIType::Revive, true);
  while (!Revive().btn_continue->interactable) app.RunFrames(1);  // the count starts now
  // The value is 1 - (1 - t / 10)^4. After 2 s that is 1 - 0.8^4 = 0.59, five whole tenths, so 5
  // is shown; after 5 s it is 0.94, and 1 stays up from there.
  const std::pair<double, const char*> moments[] = {{0.5, "9"}, {1.0, "7"}, {2.0, "5"}, {3.0, "3"},
                                                    {4.0, "2"}, {5.0, "1"}, {9.5, "1"}};
  double elapsed = 0;
  for (const auto& [at, text] : moments) {
    // The moments count from the start, so each pass runs only the difference, such as 1 s from
    // 1.0 to 2.0.
    app.RunSeconds(at - elapsed);
    elapsed = at;
    EXPECT_EQ(Revive().txt_countdown->text, text) << at << " s into the count";
  }
}
