/*
 * Checks what the result screen pays, records and shows after a run, and how its buttons lead away
 * from it. Opening the screen does the work: it rates the run's progress, pays that rating up to
 * what the song has left, adds the bonus stars and records the result. The video then pays the
 * same sum once more. Since all this happens on opening, the run's values must be in place
 * beforehand, and a test that needs a second result closes the screen first.
 */
#include <gtest/gtest.h>

#include "screens/Canvas_End.h"
#include "screens/UI_SongEntry.h"
#include "screens/UI_Waitting.h"
#include "tests/unit/screens/ScreensFixture.h"

class ResultScreen : public ScreensFixture {
 protected:
  // Song 4 is made the current song and unlocked, so the results of these tests are found under
  // index 4.
  ResultScreen() {
    GameData::curSongIndex = 4;
    GameData::music_songname = GameData::SongNameList[4];
    User().Unlock(4);
  }
  Canvas_End& End() { return Screen<Canvas_End>(UIType::End); }
  // Stands in for the end of a run. The values are written before Show, because the screen reads
  // them and pays as it opens.
  void Finish(float progress, int bonusStars, std::uint32_t score = 5000) {
    run.progress = progress;
    run.score = score;
    GameData::StarBonusEarned = bonusStars;
    Manager().Show(UIType::End, true);
  }
};

TEST(ResultRules, RatingFromProgressAndPaymentCap) {
  // Each limit belongs to the higher rating: 0.7 gives two stars and 0.6999 one, 0.4 gives one and
  // 0.39 none. Three stars need the full 1.0.
  const std::pair<float, int> ratings[] = {{1.0f, 3}, {0.99f, 2}, {0.7f, 2}, {0.6999f, 1}, {0.4f, 1}, {0.39f, 0}};
  for (const auto& [progress, stars] : ratings) EXPECT_EQ(Canvas_End::RatingOf(progress), stars) << progress;
  EXPECT_FLOAT_EQ(Canvas_End::FillOf(2), 0.666f);
  // A recorded -1 means no result yet and counts as nothing paid, so the whole rating of 2 is
  // paid. With 2 recorded, a rating of 3 pays only 3 - 2 = 1.
  EXPECT_EQ(Canvas_End::Payment(2, -1), 2);
  EXPECT_EQ(Canvas_End::Payment(3, 2), 1);
  EXPECT_EQ(Canvas_End::Payment(3, 3), 0);
  // A record that claims more than three stars paid pays nothing more, and takes nothing.
  EXPECT_EQ(Canvas_End::Payment(3, 4), 0);
  EXPECT_EQ(Canvas_End::Payment(2, 2147483647), 0);
}

TEST_F(ResultScreen, StarsAndThePlayCountStopAtTheirLargestValue) {
  ProvideAds();
  // Room for one more star, while this run pays 3 + 2 = 5: a plain addition would overflow the
  // int. The video's second payment meets the same limit.
  User().coin = 2147483647 - 1;
  User().countPlay = 2147483647;
  Finish(1.0f, 2);
  EXPECT_EQ(User().coin, 2147483647);
  EXPECT_EQ(User().countPlay, 2147483647);
  Click(*End().btn_ads);
  EXPECT_EQ(User().coin, 2147483647);
}

TEST_F(ResultScreen, FirstRunPaysRatingAndBonusAndTheVideoPaysAgain) {
  ProvideAds();
  const int before = User().coin;
  Finish(0.8f, 1, 7777);
  // Progress 0.8 rates two stars and the bonus adds one, so 3 are paid; the video below pays those
  // 3 again for 6 in all.
  EXPECT_EQ(User().coin, before + 3);
  EXPECT_EQ(End().txt_Bonusstar->text, "(3)");
  EXPECT_EQ(End().txt_score->text, "7777");
  EXPECT_FLOAT_EQ(End().img_star->fillAmount, 0.666f);
  EXPECT_TRUE(End().btn_ads->interactable);
  EXPECT_EQ(User().GetResultOf(4)->star, 2);
  EXPECT_EQ(User().countPlay, 1);

  app.RunSeconds(0.3);
  EXPECT_EQ(Notices("+3"), 1) << "star pop-up";
  app.RunSeconds(0.6);
  EXPECT_EQ(End().txt_star->text, engine::Concat(before + 3)) << "counted up, a star every 0.15 s";

  EXPECT_EQ(End().txt_play->text, Canvas_End::kHintVideo);
  Click(*End().btn_ads);
  EXPECT_EQ(ads.lastReward, Orbrook::Utils::RewardType::MultiplyRewards);
  EXPECT_EQ(User().coin, before + 6);
  // Disabled after its use, so one result cannot be doubled twice.
  EXPECT_FALSE(End().btn_ads->interactable);
  EXPECT_EQ(End().txt_play->text, Canvas_End::kHintDoubled);
  Restart();
  GameData::Load();
  EXPECT_EQ(GameData::userData->coin, before + 6) << "saved";
}

TEST_F(ResultScreen, NothingToPayDisablesTheVideo) {
  const int before = User().coin;
  Finish(0.2f, 0);
  EXPECT_EQ(User().coin, before);
  EXPECT_FALSE(End().btn_ads->interactable);
  EXPECT_EQ(End().txt_Bonusstar->text, "");
  EXPECT_EQ(End().txt_play->text, Canvas_End::kHintNothing) << "not the video's offer";
  app.RunSeconds(1);
  EXPECT_EQ(Notices("+0"), 0);
  EXPECT_EQ(End().txt_star->text, engine::Concat(before));
}

TEST_F(ResultScreen, ThreeStarSongPaysOnlyBonusStarsAndKeepsTheBestRating) {
  User().ResultPlay(4, 9000, 3, 100);
  const int before = User().coin;
  // Progress 0.5 rates one star, but with three recorded nothing of it is paid; only the two bonus
  // stars are.
  Finish(0.5f, 2, 100);
  EXPECT_EQ(User().coin, before + 2);
  EXPECT_EQ(User().GetResultOf(4)->star, 3) << "a worse run keeps the best rating";
  EXPECT_EQ(User().GetResultOf(4)->bestscore, 9000);
}

TEST_F(ResultScreen, SecondTwoStarRunPaysTheRestOfTheThree) {
  Finish(0.8f, 0);
  // Closed so that the next Finish opens the screen anew, which is what pays and records the
  // second run.
  Manager().Close(UIType::End, false);
  const int before = User().coin;
  Finish(1.0f, 0);
  EXPECT_EQ(User().coin, before + 1) << "rated 2 before: a 3-star run pays the one star left";
  EXPECT_EQ(User().GetResultOf(4)->star, 3);
}

TEST_F(ResultScreen, SuggestionBoughtHereCountsTheTotalDown) {
  Finish(0.2f, 0);
  UI_SongEntry& suggestion = *End().song_1;
  const int price = User().CheckUnlock(suggestion.indexSong);
  ASSERT_GT(price, 0) << "the first suggestion is a song for stars";
  User().coin = price + 5;
  // The stars were set behind the screen's back, so the displayed total is set to match; otherwise
  // the count would start from the old one.
  End().starDisplay = price + 5;
  Click(*suggestion.text_price->GetGameObject().Parent());
  EXPECT_EQ(User().coin, 5);
  app.RunSeconds(0.3);
  EXPECT_EQ(Notices(engine::Concat(-price)), 1);
  EXPECT_GE(std::stoi(End().txt_star->text), price + 4) << "counts, does not jump";
  // One star takes 0.15 s, so the count needs 0.15 s times the price, plus a margin.
  app.RunSeconds(0.15 * price + 0.2);
  EXPECT_EQ(End().txt_star->text, "5");
}

TEST_F(ResultScreen, InterstitialsOnlyFromTheThirdResultAndForNextSongs) {
  ProvideAds();
  User().countPlay = 1;  // this result makes it 2
  Finish(0.2f, 0);
  End().OnClick_home();
  EXPECT_EQ(ads.interstitials, 0);
  Manager().Close(UIType::End, false);
  // Set back to 1 because the first result raised it to 2; this result makes it 2 again.
  User().countPlay = 1;
  Finish(0.2f, 0);  // the home sequence left the screen; another result
  // There is no third suggestion, so the press must neither ask for an interstitial nor start
  // leaving the screen, or the valid press after it would not be taken.
  End().OnClick_play(3);
  app.RunSeconds(1);
  EXPECT_EQ(ads.interstitials, 0) << "no such suggestion";
  End().OnClick_play(1);
  app.RunSeconds(0.6);
  // The play count is still only 2, where home asked for nothing: going to a next song does not
  // wait for the third result.
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(End().curI, End().indexSong1);
}

// While the screen fades out towards the next song, retry or home, further presses are not
// taken: one interstitial is asked for, and home is not loaded behind a retry.
TEST_F(ResultScreen, ButtonsTakeNoPressWhileTheScreenIsLeaving) {
  ProvideAds();
  ads.succeed = false;
  User().countPlay = 5;  // retry and home ask for an interstitial too
  // Enough stars to buy the first suggestion, whose play button is then active for the presses
  // below.
  User().coin = 100;
  Finish(0.5f, 0);
  engine::GameObject& content = *End().GetGameObject().FindChild("Content");
  Click(*content.FindChild("Suggestion1/Buy"));
  engine::GameObject& next = *content.FindChild("Suggestion1/Play");
  ASSERT_TRUE(next.ActiveInHierarchy());
  Click(next);
  Click(next);
  app.RunSeconds(0.8);
  EXPECT_EQ(ads.interstitials, 1) << "a second press on the next song";

  // The next song's waiting overlay goes, the screen is filled for another result.
  UI_Waitting::Hide();
  Manager().Close(UIType::End, false);
  app.RunSeconds(0.3);
  // Opening the screen again has to make its buttons take presses again, or the retry below would
  // do nothing and the count would stay at 1.
  Finish(0.5f, 0);
  Click(*content.FindChild("Retry"));
  Click(*content.FindChild("Home"));
  Click(*End().btn_ads);
  app.RunSeconds(0.8);
  EXPECT_EQ(ads.interstitials, 2) << "home pressed behind a retry";
  EXPECT_EQ(ads.videos, 0);
}

// The whole screen, one run per case: the rating's fill, what the run pays against the stars
// the song has already paid, the bonus label and the basket's view of the payment agree.
TEST_F(ResultScreen, RatingFillAndPaymentForEachProgress) {
  struct Case {
    float progress;
    int paidBefore;  // the song's recorded stars; -1 when it has no result yet
    int bonusBalls;
    float fill;
    int pays;
    const char* label;
  };
  // A run pays the smaller of its rating and three less the recorded stars, plus the bonus.
  // Progress 0.4 with one star recorded still pays 1, because two are left; 1.0 with two recorded
  // also pays 1; 0.8 with three recorded pays only its bonus of 2.
  const Case cases[] = {
      {1.0f, -1, 0, 1.0f, 3, "(3)"},    {0.99f, -1, 0, 0.666f, 2, "(2)"}, {0.7f, -1, 2, 0.666f, 4, "(4)"},
      {0.6999f, -1, 0, 0.333f, 1, "(1)"}, {0.4f, 1, 0, 0.333f, 1, "(1)"},  {0.39f, -1, 0, 0, 0, ""},
      {0.0f, -1, 1, 0, 1, "(1)"},       {1.0f, 2, 0, 1.0f, 1, "(1)"},     {1.0f, 3, 0, 1.0f, 0, ""},
      {0.8f, 3, 2, 0.666f, 2, "(2)"},
  };
  for (const Case& c : cases) {
    // Drops the result recorded by the previous case, so that only paidBefore counts.
    User().listSongResult.clear();
    if (c.paidBefore >= 0) User().ResultPlay(4, 100, c.paidBefore, 10);
    run.progress = c.progress;
    GameData::StarBonusEarned = c.bonusBalls;
    // Asked while the screen is still closed, from the run's values set just above. GetStarBonus
    // leaves the bonus stars out, so they are added here.
    EXPECT_EQ(End().GetStarBonus() + c.bonusBalls, c.pays) << c.progress << " before the screen opens";
    const int before = User().coin;
    Finish(c.progress, c.bonusBalls);
    EXPECT_FLOAT_EQ(End().img_star->fillAmount, c.fill) << c.progress;
    EXPECT_EQ(User().coin - before, c.pays) << c.progress << " paid " << c.paidBefore;
    EXPECT_EQ(End().txt_Bonusstar->text, c.label) << c.progress;
    EXPECT_EQ(End().btn_ads->interactable, c.pays != 0) << c.progress;
    Manager().Close(UIType::End, false);
  }
}
