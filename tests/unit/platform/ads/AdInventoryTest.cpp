// Reading the ad server's inventory: what it keeps, what it leaves out and why, and what it
// refuses outright; and the ad switches' list.
#include <gtest/gtest.h>

#include "platform/ads/AdInventory.h"
#include "platform/ads/AdNetworkSettings.h"

namespace {

using platform::ads::CreativeKind;
using platform::ads::ParseAdInventory;

// Four creatives that differ in what they leave out, so that defaults and optional parts can be
// told apart.
TEST(AdInventory, ReadsEachKindWithItsDefaults) {
  std::string error;
  const auto inventory = ParseAdInventory(R"({"creatives": [
      {"id": "a", "kind": "interstitial", "title": "Night Drive", "text": "by X", "picture": "ads/pictures/a.svg"},
      {"id": "b", "kind": "rewarded", "title": "T", "picture": "ads/pictures/b.png",
       "audio": {"file": "hoopwave/b.mp3", "start": 30, "length": 12}},
      {"id": "c", "kind": "rewarded", "title": "T", "picture": "p/c.svg", "duration": 20},
      {"id": "d", "kind": "banner", "title": "T", "picture": "p/d.svg"}]})",
                                          error);
  ASSERT_TRUE(inventory) << error;
  ASSERT_EQ(inventory->creatives.size(), 4u);
  EXPECT_TRUE(inventory->skipped.empty());
  EXPECT_EQ(inventory->creatives[0].title, "Night Drive");
  EXPECT_EQ(inventory->creatives[0].text, "by X");
  ASSERT_TRUE(inventory->creatives[1].audio);
  EXPECT_EQ(inventory->creatives[1].audio->start, 30);
  // This creative names no duration, so the 12 comes from the length of its audio. The next one
  // has a duration of 20 and no audio, which shows that a video needs no sound.
  EXPECT_EQ(inventory->creatives[1].duration, 12) << "a video lasts as long as its sound by default";
  EXPECT_EQ(inventory->creatives[2].duration, 20);
  EXPECT_FALSE(inventory->creatives[2].audio);
  EXPECT_EQ(inventory->OfKind(CreativeKind::Rewarded).size(), 2u);
  EXPECT_EQ(inventory->OfKind(CreativeKind::Banner).size(), 1u);
}

// Each broken creative is placed behind a sound one. One kept and one skipped proves that a bad
// entry costs only itself, while the inventory as a whole is still accepted.
TEST(AdInventory, LeavesOutCreativesThatBreakTheRules) {
  // Besides the cases noted beside them, the last ones cover audio that is no object, a sound that
  // is not MP3, a negative start, a length of zero, a duration of 1000 and an entry that is no
  // object at all.
  const char* const broken[] = {
      R"({"kind": "interstitial", "picture": "p/a.svg"})",                        // no id
      R"({"id": "a", "kind": "popup", "picture": "p/a.svg"})",                    // no such kind
      R"({"id": "a", "kind": "banner", "picture": "p/a.gif"})",                   // not SVG or PNG
      R"({"id": "a", "kind": "banner", "picture": "../secret.svg"})",             // leaves the server
      R"({"id": "a", "kind": "banner", "picture": "/etc/a.svg"})",                // absolute
      R"({"id": "a", "kind": "banner", "picture": "http://elsewhere/a.svg"})",    // another server
      R"({"id": "a", "kind": "banner", "picture": "p//a.svg"})",                  // empty segment
      R"({"id": "a", "kind": "banner", "title": 7, "picture": "p/a.svg"})",       // title no text
      R"({"id": "a", "kind": "rewarded", "picture": "p/a.svg", "audio": "x.mp3"})",
      R"({"id": "a", "kind": "rewarded", "picture": "p/a.svg", "audio": {"file": "a.wav", "start": 0, "length": 5}})",
      R"({"id": "a", "kind": "rewarded", "picture": "p/a.svg", "audio": {"file": "a.mp3", "start": -1, "length": 5}})",
      R"({"id": "a", "kind": "rewarded", "picture": "p/a.svg", "audio": {"file": "a.mp3", "start": 0, "length": 0}})",
      R"({"id": "a", "kind": "rewarded", "picture": "p/a.svg", "duration": 1000})",
      R"("not an object")",
  };
  for (const char* creative : broken) {
    std::string error;
    const auto inventory =
        ParseAdInventory(std::string(R"({"creatives": [{"id": "ok", "kind": "banner", "picture": "p/ok.svg"}, )") +
                             creative + "]}",
                         error);
    ASSERT_TRUE(inventory) << creative << ": " << error;
    EXPECT_EQ(inventory->creatives.size(), 1u) << creative;
    EXPECT_EQ(inventory->skipped.size(), 1u) << creative;
  }
}

// Unlike a bad creative, a text without a list of creatives at its top gives no inventory at all,
// and the error must say something. An object in place of the list and a list cut off in the
// middle count as well.
TEST(AdInventory, RefusesWhatIsNoInventory) {
  const char* const texts[] = {"", "garbage", "[]", "{}", R"({"creatives": {}})", "{\"creatives\": [", "null"};
  for (const char* text : texts) {
    std::string error;
    EXPECT_FALSE(ParseAdInventory(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AdNetworkSettings, ReadsTheListOverItsBase) {
  using platform::ads::AdNetworkSettings;
  std::string error;
  // The space after a comma is ignored, and `silent` takes no value: naming it turns it on.
  const auto settings = AdNetworkSettings::Parse("fill=0.5, latency=2,show-fail=0.2,silent", {}, error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->fill, 0.5);
  EXPECT_EQ(settings->latency, 2);
  EXPECT_EQ(settings->showFail, 0.2);
  EXPECT_TRUE(settings->silent);
  // The base passed in supplies what the list does not name: latency stays 5 while fill becomes 0,
  // the lowest value allowed.
  const auto kept = AdNetworkSettings::Parse("fill=0", {.latency = 5}, error);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->latency, 5);
  EXPECT_EQ(kept->fill, 0);
  EXPECT_TRUE(AdNetworkSettings::Parse("", {}, error));
  // Fill and show-fail are shares, so 2, -0.1 and 1.5 fall outside 0 to 1. "0.5x" shows that the
  // whole text must be a number. NaN compares false with both bounds, so a check that looks just
  // for too small or too large would let it through.
  for (const char* bad : {"fill=2", "fill=-0.1", "fill", "latency=abc", "latency=-1", "show-fail=1.5", "loud",
                          "fill=0.5x", "silent=2", "fill=nan"}) {
    // Cleared so that the message of the previous entry cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(AdNetworkSettings::Parse(bad, {}, error)) << bad;
    EXPECT_NE(error.find("is not an ad switch"), std::string::npos) << bad;
  }
}

}  // namespace
