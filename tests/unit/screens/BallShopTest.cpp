/*
 * Drives the ball shop with clicks on the main screen and on the shop's own entries, then checks
 * the buttons, the entry frames and the user data that result. A ball's state is its number in
 * listBallUnlocked: 0 is owned, a price above 0 is for stars, -1 is for a video. Focusing a ball
 * reads that number and decides which button shows, so a test writes the state before it focuses
 * the ball. A purchase sets the number to 0 and picks the ball.
 */
#include <gtest/gtest.h>

#include "screens/Canvas_Main.h"
#include "screens/UI_BallShop.h"
#include "screens/UnlockFlash.h"
#include "tests/unit/screens/ScreensFixture.h"

class BallShop : public ScreensFixture {
 protected:
  UI_BallShop& Shop() { return Screen<UI_BallShop>(UIType::BallShop); }
  // The shop is opened by a click on the main screen's button, so the hand-over between the two
  // screens runs as well. Main has to be shown first, since the button is found under it.
  void Open() {
    Manager().Show(UIType::Main, true);
    Click(*Screen<Canvas_Main>(UIType::Main).GetGameObject().FindChild("Content/BallShop"));
  }
  // A null button counts as hidden, so an expectation of "not shown" also passes when there is no
  // button at all.
  static bool Shown(engine::Button* b) { return b && b->GetGameObject().ActiveSelf(); }
};

TEST_F(BallShop, OpeningFocusesThePickedBallWithNoButtons) {
  User().listBallUnlocked[2] = 0;
  User().indexBallPick = 2;
  Open();
  EXPECT_TRUE(Shop().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Screen<Canvas_Main>(UIType::Main).GetGameObject().ActiveSelf());
  EXPECT_EQ(Shop().list.size(), GameData::ballPrice.size());
  EXPECT_EQ(Shop().indexFocus, 2);
  EXPECT_FALSE(Shown(Shop().btn_coin.Get()));
  EXPECT_FALSE(Shown(Shop().btn_ads.Get()));
  EXPECT_FALSE(Shop().list[2]->btn->interactable) << "the focused entry";
  EXPECT_EQ(Shop().img_ball->sprite, "art/balls/ball_02.svg");
}

TEST_F(BallShop, BuyingABallNeedsItsWholePrice) {
  User().listBallUnlocked[5] = 100;
  // One star short of the price of 100, so the first press must fail and leave both the stars and
  // the ball as they were.
  User().coin = 99;
  Open();
  Click(*Shop().list[5]->btn);
  EXPECT_EQ(Shop().indexFocus, 5);
  ASSERT_TRUE(Shown(Shop().btn_coin.Get()));
  EXPECT_EQ(Shop().txt_price->text, "100x");
  Click(*Shop().btn_coin);
  EXPECT_EQ(Notices("Not enough star!!!"), 1);
  EXPECT_EQ(User().coin, 99);
  EXPECT_FALSE(Shop().unlockFlash->IsPlaying());

  // Exactly the price is enough: 100 - 100 leaves 0. The ball kept its focus after the refused
  // press, so the buy button can be pressed again at once.
  User().coin = 100;
  Click(*Shop().btn_coin);
  EXPECT_TRUE(Shop().unlockFlash->IsPlaying()) << "the cue of a ball bought";
  EXPECT_EQ(User().coin, 0);
  EXPECT_EQ(User().listBallUnlocked[5], 0);
  EXPECT_EQ(User().indexBallPick, 5);
  EXPECT_FALSE(Shown(Shop().btn_coin.Get()));
  EXPECT_EQ(Shop().list[5]->img_frame->sprite, Shop().list[5]->spr_frame_focus);
  // Ball 0 takes the focus and, being owned, is picked too; the main screen's picture further down
  // depends on this click.
  Click(*Shop().list[0]->btn);
  EXPECT_EQ(Shop().list[5]->img_frame->sprite, Shop().list[5]->spr_frame_pick) << "owned look once unfocused";

  Click(*Shop().GetGameObject().FindChild("Content/Back"));
  auto& main = Screen<Canvas_Main>(UIType::Main);
  EXPECT_TRUE(main.GetGameObject().ActiveSelf());
  EXPECT_EQ(main.txt_coin_value->text, "0");
  EXPECT_EQ(main.img_ball->sprite, "art/balls/ball_00.svg") << "ball 0 was focused (owned) last: it is picked";
  // Reads the user data back after a restart, so the purchase must have been stored without a save
  // call here.
  Restart();
  GameData::Load();
  EXPECT_EQ(GameData::userData->listBallUnlocked[5], 0);
}

TEST_F(BallShop, VideoBallStaysLockedWhenNoVideo) {
  User().listBallUnlocked[7] = -1;
  Open();
  Click(*Shop().list[7]->btn);
  ASSERT_TRUE(Shown(Shop().btn_ads.Get()));
  Click(*Shop().btn_ads);
  EXPECT_EQ(Notices("Video ads isn't available!"), 1);
  EXPECT_EQ(User().listBallUnlocked[7], -1);
  // The same button is pressed again once videos are available: the state goes from -1 to 0 and
  // the ball is picked without a new focus.
  ProvideAds();
  Click(*Shop().btn_ads);
  EXPECT_EQ(ads.lastSource, Item_Source::shop);
  EXPECT_EQ(User().listBallUnlocked[7], 0);
  EXPECT_EQ(User().indexBallPick, 7);
}

// What focusing a ball shows for each state: a price opens the buy button with the price, -1
// the video button, and anything not above 0 picks the ball at once.
TEST_F(BallShop, FocusedBallShowsItsPriceOrVideoOrIsPicked) {
  const struct {
    int state;
    bool coin, video, picked;
    const char* price;
  } cases[] = {
      {0, false, false, true, ""},      {-1, false, true, false, ""},  {1, true, false, false, "1x"},
      {100, true, false, false, "100x"}, {2500, true, false, false, "2500x"}, {-3, false, false, true, ""},
  };
  Open();
  for (const auto& c : cases) {
    User().listBallUnlocked[4] = c.state;
    User().indexBallPick = 0;
    // Cleared so that "" in the table means this case wrote no price; otherwise the "1x" or "100x"
    // of an earlier case could still stand there.
    Shop().txt_price->SetText("");
    // Called directly because ball 4 is focused again in each case, and the button of a focused
    // entry is not interactable.
    Shop().OnClick_Ball(4);
    EXPECT_EQ(Shown(Shop().btn_coin.Get()), c.coin) << c.state;
    EXPECT_EQ(Shown(Shop().btn_ads.Get()), c.video) << c.state;
    EXPECT_EQ(User().indexBallPick == 4, c.picked) << c.state;
    EXPECT_EQ(Shop().txt_price->text, c.price) << c.state;
    EXPECT_EQ(Shop().list[4]->img_frame->sprite, Shop().list[4]->spr_frame_focus) << c.state;
  }
}
