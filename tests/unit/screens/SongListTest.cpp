/*
 * Drives the song list of the main screen: which control a lock value brings up, how a song is
 * unlocked by time, stars or a video, and how the list fills and scrolls. A typical test sets the
 * lock value and the player record, lets the screen build its entries over a number of frames,
 * then changes the lock, the coins or the clock and reads the entry's widgets and the record. Lock
 * values, record and clock are static state shared with the code under test, so their order
 * against building or refreshing an entry matters.
 */
#include <gtest/gtest.h>

#include "game/LocalNotification.h"
#include "screens/Canvas_Main.h"
#include "screens/UI_SongEntry.h"
#include "screens/UnlockFlash.h"
#include "tests/unit/screens/ScreensFixture.h"

class SongList : public ScreensFixture {
 protected:
  Canvas_Main& Main() { return Screen<Canvas_Main>(UIType::Main); }
  // The song in the list's second row (on screen without scrolling).
  static int Song() { return GameData::GetIndexSong(1); }
  // An entry of the main list for a song whose lock value is set to `lock`.
  UI_SongEntry& EntryWithLock(int song, int lock) {
    // The lock value and the record's unlocked flag are both set before the screen opens, so that
    // the entry is built from them and not from what the fixture loaded.
    GameData::LockBy[static_cast<size_t>(song)] = lock;
    User().listSongUnlocked[static_cast<size_t>(song)] = false;
    Manager().Show(UIType::Main, true);
    // The list adds one entry per frame, so it takes SongCount() frames to fill; the two more are
    // slack.
    app.RunFrames(GameData::SongCount() + 2);
    for (const auto& entry : Main().Entries()) {
      if (entry->indexSong == song) return *entry;
    }
    // ADD_FAILURE does not end the test and a reference has to be returned, so the first entry
    // stands in. That needs a list with at least one entry.
    ADD_FAILURE() << "no entry for song " << song;
    return *Main().Entries().front();
  }
  // A null part counts as not shown. Asking the hierarchy, and not just the part itself, means
  // that a button under an inactive parent counts as hidden too.
  static bool Shown(const engine::Component* part) {
    return part && part->GetGameObject().ActiveInHierarchy();
  }
  // The label's parent is the control that gets switched on and off, so its flag is the one to
  // read.
  static bool PriceShown(UI_SongEntry& e) { return e.text_price->GetGameObject().Parent()->ActiveSelf(); }
  static bool TimerShown(UI_SongEntry& e) { return e.text_Time->GetGameObject().Parent()->ActiveSelf(); }
};

TEST(SongEntryRules, LockValuesAndNames) {
  // The values sit on the edges of the ranges: 0 plays, -1 asks for a video, 1 to 1000 is a price
  // in stars, and from 1001 on the value is a number of seconds to wait. A negative value such as
  // -5 has no control.
  const std::pair<int, SongLockView> locks[] = {{0, SongLockView::Play},   {-1, SongLockView::Video},
                                                {1, SongLockView::Price},  {1000, SongLockView::Price},
                                                {1001, SongLockView::Countdown}, {-5, SongLockView::None}};
  for (const auto& [lock, view] : locks) EXPECT_EQ(LockViewOf(lock), view) << lock;
  EXPECT_EQ(UI_SongEntry::SplitName("Rim Runner_Northside Kids"), std::make_pair(std::string("Rim Runner"), std::string("Northside Kids")));
  EXPECT_EQ(UI_SongEntry::SplitName("Solo"), std::make_pair(std::string("Solo"), std::string()));
  // Only the first two parts of a name are kept; a third one is dropped.
  EXPECT_EQ(UI_SongEntry::SplitName("A_B_C"), std::make_pair(std::string("A"), std::string("B")));
  // The 3600.9 s that have passed are cut to 3600, and 86400 - 3600 = 82800.
  EXPECT_FLOAT_EQ(UI_SongEntry::RemainingSeconds(86400, 1000.0, 1000.0 + 3600.9), 82800);
}

TEST_F(SongList, EachLockShowsItsOwnControl) {
  struct Case {
    int lock;
    bool play, video, price, timer;
  };
  const Case cases[] = {{0, true, false, false, false}, {-1, false, true, false, false},
                        {50, false, false, true, false}, {-5, false, false, false, false},
                        {7200, false, false, false, true}};
  // One entry serves all cases. Each case rewrites the lock and calls UpdateLock, so the refresh
  // must also switch off the control that the case before it left on.
  UI_SongEntry& entry = EntryWithLock(Song(), 0);
  for (const Case& c : cases) {
    GameData::LockBy[static_cast<size_t>(Song())] = c.lock;
    entry.UpdateLock();
    EXPECT_EQ(Shown(entry.btn_play.Get()), c.play) << c.lock;
    EXPECT_EQ(Shown(entry.btn_ads.Get()), c.video) << c.lock;
    EXPECT_EQ(PriceShown(entry), c.price) << c.lock;
    EXPECT_EQ(TimerShown(entry), c.timer) << c.lock;
  }
  GameData::LockBy[static_cast<size_t>(Song())] = 50;
  entry.UpdateLock();
  EXPECT_EQ(entry.text_price->text, "50x");
}

TEST_F(SongList, TimeLockCountsDownInShortSmartFormat) {
  // The countdown runs from the creation time of the record, so with that time at kNow the whole
  // 7200 s remain, which is 2 h.
  User().accCreatedTime = kNow;
  UI_SongEntry& entry = EntryWithLock(Song(), 7200);
  EXPECT_EQ(entry.text_Time->text, "Unlock in\n2 h");
  // With 300 s left the text changes from hours to minutes and seconds. Only a frame is run here,
  // without UpdateLock: the entry has to follow the clock by itself.
  LocalClock::SetNowForTests(kNow + 7200 - 300);
  app.RunFrames(1);
  EXPECT_EQ(entry.text_Time->text, "Unlock in\n05:00");
  LocalClock::SetNowForTests(kNow + 7201);
  app.RunFrames(1);
  EXPECT_EQ(User().CheckUnlock(Song()), 0) << "unlocked and saved while watched";
  EXPECT_TRUE(Shown(entry.btn_play.Get()));
}

TEST_F(SongList, TimeLockThatPassedWhileClosedUnlocksOnOpening) {
  // 90000 s have passed against a lock of 86400 s, so the wait ended an hour before the entry was
  // built.
  User().accCreatedTime = kNow - 90000;
  UI_SongEntry& entry = EntryWithLock(Song(), 86400);
  EXPECT_TRUE(Shown(entry.btn_play.Get()));

  // The flag is cleared again to try the exact boundary on the same entry: 86400 s passed against
  // a lock of 86400 s leaves 0, which counts as due.
  User().listSongUnlocked[static_cast<size_t>(Song())] = false;
  User().accCreatedTime = kNow - 86400;  // due this very second
  entry.UpdateLock();
  EXPECT_TRUE(Shown(entry.btn_play.Get())) << "due now";
  EXPECT_EQ(User().CheckUnlock(Song()), 0);
  Restart();
  GameData::Load();
  EXPECT_EQ(GameData::userData->CheckUnlock(Song()), 0) << "the unlock was saved";
}

TEST_F(SongList, BuyingWithStarsNeedsTheWholePrice) {
  UI_SongEntry& entry = EntryWithLock(Song(), 30);
  // One star short of the price of 30. The refusal must leave coins, lock and flash untouched, so
  // that the second click starts from the same state.
  User().coin = 29;
  Click(*entry.text_price->GetGameObject().Parent());
  EXPECT_EQ(Notices("Not enough star!!!"), 1);
  EXPECT_EQ(User().coin, 29);
  EXPECT_NE(User().CheckUnlock(Song()), 0);
  EXPECT_FALSE(entry.unlockFlash->IsPlaying());

  // The exact price is enough, and the balance goes down to 0, not below.
  User().coin = 30;
  Click(*entry.text_price->GetGameObject().Parent());
  EXPECT_TRUE(entry.unlockFlash->IsPlaying()) << "the cue of a song bought";
  EXPECT_EQ(User().coin, 0);
  EXPECT_EQ(User().CheckUnlock(Song()), 0);
  EXPECT_TRUE(Shown(entry.btn_play.Get()));
  EXPECT_EQ(Main().txt_coin_value->text, "0");
  Restart();
  GameData::Load();
  EXPECT_EQ(GameData::userData->coin, 0) << "saved";
}

TEST_F(SongList, StarsShownOnlyForRecordedOneToThree) {
  UI_SongEntry& entry = EntryWithLock(Song(), 0);
  for (int stars : {0, 1, 3, 4}) {
    // Results of the earlier rounds are cleared so that the entry reads only the star count of
    // this round.
    User().listSongResult.clear();
    User().ResultPlay(Song(), 1234, stars, 10);
    entry.Init(Song());
    // Each bool adds 0 or 1, so the sum is the number of visible stars. Counts of 0 and 4 lie
    // outside the range and must give none, while the score is written all the same.
    const int shown = Shown(entry.img_star0.Get()) + Shown(entry.img_star1.Get()) + Shown(entry.img_star2.Get());
    EXPECT_EQ(shown, stars >= 1 && stars <= 3 ? stars : 0) << stars;
    EXPECT_EQ(entry.text_score->text, "1234");
  }
}

TEST_F(SongList, ListBuildsOneEntryPerFrameAndScrollsToTheLastSong) {
  // The notification component has to be in the scene before the list is complete, as the "Noti"
  // key is the sign that the last entry set it off.
  app.World().CreateObject("LocalNotification").AddComponent<LocalNotification>();
  const int songs = GameData::SongCount();
  User().indexLastSong = GameData::GetIndexSong(songs - 1);
  Manager().Show(UIType::Main, true);
  // One frame short of a full list, which makes the state just before the last entry visible.
  app.RunFrames(songs - 1);
  EXPECT_EQ(static_cast<int>(Main().Entries().size()), songs - 1);
  EXPECT_FALSE(Store().HasKey("Noti")) << "notifications wait for the last entry";
  app.RunFrames(1);
  EXPECT_EQ(static_cast<int>(Main().Entries().size()), songs);
  EXPECT_EQ(Store().GetInt("Noti"), 1);
  EXPECT_NEAR(Main().scrollView->VerticalNormalizedPosition(), 0, 0.01) << "the last song is at the bottom";
  EXPECT_EQ(Main().txt_song->text, engine::Concat(User().GetSongUnlockAmount(), "/", songs));

  // Position 1 is the top and 0 the bottom. The list can travel content - view, here 8000 - 1000 =
  // 7000, so a card at 3500 gives 1 - 3500 / 7000 = 0.5. Cards above or below that range are held
  // at 1 or 0, and content no taller than the view gives 1, which also keeps a travel of zero out
  // of the division.
  const struct {
    float cardTop, content, view, position;
  } positions[] = {{0, 8000, 1000, 1}, {7000, 8000, 1000, 0}, {9000, 8000, 1000, 0}, {3500, 8000, 1000, 0.5f},
                   {-10, 8000, 1000, 1}, {0, 900, 1000, 1}, {500, 1000, 1000, 1}};
  for (const auto& p : positions) {
    EXPECT_FLOAT_EQ(Canvas_Main::ScrollPositionFor(p.cardTop, p.content, p.view), p.position) << p.cardTop;
  }
}

TEST_F(SongList, ImpressionNeedsTwoSecondsOnScreenInOneStretch) {
  UI_SongEntry& entry = EntryWithLock(Song(), 0);
  // Drops the time that was counted while the list was still filling.
  entry.timeImpresion = 0;
  app.RunSeconds(1.5);
  Main().scrollView->SetVerticalNormalizedPosition(0);  // the second row scrolls off the top
  app.RunFrames(1);
  EXPECT_EQ(entry.timeImpresion, 0) << "off screen: the timer starts again";
  Main().scrollView->SetVerticalNormalizedPosition(1);
  // This second stretch of 1.5 s stays under the two-second mark by itself. Had the first stretch
  // been kept, the sum of 3 s would have been reported already; the next 0.6 s make 2.1 s and pass
  // the mark.
  app.RunSeconds(1.5);
  EXPECT_GT(entry.timeImpresion, 1);
  app.RunSeconds(0.6);
  EXPECT_EQ(entry.timeImpresion, -1) << "reported once";
}

TEST_F(SongList, VideoUnlockReportsItsSource) {
  ProvideAds();
  UI_SongEntry& entry = EntryWithLock(Song(), -1);
  // The failing video goes first because it must leave the song locked and the button usable for
  // the click that follows.
  ads.succeed = false;
  Click(*entry.btn_ads);
  EXPECT_EQ(Notices("Video ads isn't available!"), 1);
  EXPECT_NE(User().CheckUnlock(Song()), 0);
  ads.succeed = true;
  Click(*entry.btn_ads);
  EXPECT_EQ(ads.lastSource, Item_Source::Songlist);
  EXPECT_EQ(ads.lastReward, Orbrook::Utils::RewardType::UnlockSong);
  EXPECT_EQ(User().CheckUnlock(Song()), 0);
}

TEST_F(SongList, PriceAndCountdownTexts) {
  User().accCreatedTime = kNow;
  UI_SongEntry& entry = EntryWithLock(Song(), 0);
  // The ends of the price range are included: 1000 is still a price and is written out in full.
  for (int price : {1, 999, 1000}) {
    GameData::LockBy[static_cast<size_t>(Song())] = price;
    entry.UpdateLock();
    EXPECT_EQ(entry.text_price->text, engine::Concat(price, "x"));
  }
  // Seconds since the record was made are truncated before they are taken off the lock.
  const struct {
    int lock;
    double sinceCreated;
    const char* text;
  } timers[] = {
      {172800, 0, "Unlock in\n48 h"},   {7200, 0, "Unlock in\n2 h"},     {7200, 3600.9, "Unlock in\n1 h"},
      {7200, 3601, "Unlock in\n59:59"}, {7200, 7140, "Unlock in\n01:00"}, {1001, 1000.5, "Unlock in\n00:01"},
  };
  // The unit changes at exactly one hour: 3600.9 s passed count as 3600 and leave 3600 s, shown as
  // "1 h", while 3601 leave 3599 s, shown as "59:59". Long waits stay in hours, so 172800 s read
  // "48 h". In the last case 1001 - 1000 leaves one second, so the timer is still up.
  for (const auto& t : timers) {
    GameData::LockBy[static_cast<size_t>(Song())] = t.lock;
    LocalClock::SetNowForTests(kNow + t.sinceCreated);
    entry.UpdateLock();
    EXPECT_TRUE(TimerShown(entry)) << t.lock;
    EXPECT_EQ(entry.text_Time->text, t.text) << t.lock << " after " << t.sinceCreated << " s";
  }
}

// The list opens with the last played song's card at its top (below the list's margin), or,
// near the end of the list, wherever the bottom lets it stand; the card is always whole.
class LastPlayedSong : public SongList, public ::testing::WithParamInterface<int> {};

TEST_P(LastPlayedSong, OpensAtTheTopOfTheList) {
  const int songs = GameData::SongCount();
  // A parameter of -6 becomes songs - 6, the last row for which the test below still demands the
  // top position. For -2 and -1 it demands only that the whole card is inside the view.
  const int row = GetParam() < 0 ? songs + GetParam() : GetParam();
  User().indexLastSong = GameData::GetIndexSong(row);
  Manager().Show(UIType::Main, true);
  app.RunFrames(songs + 2);
  const auto& entries = Main().Entries();
  ASSERT_EQ(static_cast<int>(entries.size()), songs);
  const engine::CanvasRect view = Main().scrollView->ViewportRect();
  const engine::CanvasRect card = engine::RectTransform::Of(entries[static_cast<size_t>(row)]->GetGameObject()).CanvasRectangle();
  EXPECT_GE(card.y, view.y);
  EXPECT_LE(card.y + card.height, view.y + view.height + 0.5f);
  if (row < songs - 5) {
    EXPECT_NEAR(card.y - view.y, 10, 0.5f) << "at the top, below the list's margin";
  }
}

// Rows counted from the end are negative.
INSTANTIATE_TEST_SUITE_P(Rows, LastPlayedSong, ::testing::Values(0, 1, 2, 20, -6, -2, -1));
