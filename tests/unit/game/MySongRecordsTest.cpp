// The best results of the player's own songs, read back from what another writer or an older
// build may have left under their settings key.
#include <gtest/gtest.h>

#include "game/MySongRecords.h"
#include "tests/unit/game/GameFixture.h"

namespace {

using MySongRecordsTest = GameFixture;

TEST_F(MySongRecordsTest, NumbersOutOfTheirRangeTakeTheirDefaults) {
  // The two raw strings join into one JSON object with three members. In the first record each
  // number is outside its range: 7 stars, a negative score, and a play time of 1e300, which is
  // more than a float can hold.
  Store().SetString(MySongRecords::kKey,
                    R"({"00000000000000aa":{"star":7,"bestscore":-3,"duration_play":1e300},)"
                    R"("00000000000000bb":{"star":2,"bestscore":80,"duration_play":61.5},"not-an-id":{"star":1}})");
  MySongRecords::Load();
  const ClassSongResult* odd = MySongRecords::Get("00000000000000aa");
  ASSERT_NE(odd, nullptr);
  // Each bad number falls back to 0 on its own and the record itself survives, which is why Get
  // must not return null here.
  EXPECT_EQ(odd->star, 0);
  EXPECT_EQ(odd->bestscore, 0);
  EXPECT_EQ(odd->duration_play, 0);
  const ClassSongResult* good = MySongRecords::Get("00000000000000bb");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->star, 2);
  EXPECT_EQ(good->bestscore, 80);
  EXPECT_FLOAT_EQ(good->duration_play, 61.5f);
  // A key that is no song id is dropped alone; the two records beside it still load.
  EXPECT_EQ(MySongRecords::Get("not-an-id"), nullptr);
}

TEST_F(MySongRecordsTest, UnreadableRecordsAreKeptAsideBeforeTheyStartAgain) {
  // Both closing braces are missing, so the text does not parse as a whole and the 3 stars in it
  // are not salvaged.
  Store().SetString(MySongRecords::kKey, "{\"00000000000000aa\": {\"star\": 3");
  MySongRecords::Load();
  EXPECT_EQ(MySongRecords::Get("00000000000000aa"), nullptr);
  MySongRecords::ResultPlay("00000000000000bb", 47, 100, 1, 30);
  EXPECT_EQ(Store().GetString(MySongRecords::kUnreadableKey), "{\"00000000000000aa\": {\"star\": 3")
      << "the save after the unreadable read keeps what was there";
  // The load and the later save together report the problem once.
  EXPECT_EQ(LogCount("My songs' records are unreadable; kept as mySongs_unreadable"), 1);
}

}  // namespace
