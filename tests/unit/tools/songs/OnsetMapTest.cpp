#include <gtest/gtest.h>

#include <cmath>

#include "SignalFixtures.h"
#include "tools/songs/OnsetMap.h"

namespace {

using songs_test::AddTone;
using songs_test::Silence;

TEST(OnsetMap, FindsAttacksAndTellsAStrikeFromASwell) {
  songs::StereoBuffer b = Silence(3);
  AddTone(b, 0.5, 880, 0, 0.3);     // struck
  AddTone(b, 1.5, 880, 60, 0.5);    // swells in over 60 ms
  AddTone(b, 2.2, 110, 0, 0.3);     // struck, low
  AddTone(b, 1.9, 5000, 20, 1.0);   // a high tone sounding on through it
  const songs::OnsetMap onsets(b);
  auto at = onsets.Nearest(0.5, 10);
  ASSERT_TRUE(at);
  EXPECT_LT(std::fabs(*at), 1.5);
  EXPECT_FALSE(onsets.Nearest(1.0, 10)) << "nothing starts at 1 s";
  EXPECT_GT(onsets.BandRiseDb(0.5, 600, 2500), 10.0);
  EXPECT_GT(onsets.BandRiseDb(2.2, 80, 300), 10.0);
  EXPECT_LT(onsets.BandRiseDb(1.5, 600, 2500), onsets.BandRiseDb(0.5, 600, 2500) - 6.0);
  // Out of its band, where another sound goes on, the low note does not rise.
  EXPECT_LT(onsets.BandRiseDb(2.2, 3000, 8000), 4.0);
}

}  // namespace
