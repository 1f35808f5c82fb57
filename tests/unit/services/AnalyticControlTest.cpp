// The game's events: names, parameters in order with their values, the `Params` count, and
// the song click that song_ap measures from.
#include "services/AnalyticControl.h"

#include "services/AnalyticService.h"
#include "tests/unit/services/ServicesFixture.h"

namespace {

// Puts an AnalyticControl into a headless scene and reads back what it sent from the stored events
// of the engine back end.
class AnalyticControlTest : public ServicesFixture {
 protected:
  AnalyticControlTest() {
    AnalyticService::Instance()->isShowDebugLog = false;
    control = &app.World().CreateObject("AnalyticControl").AddComponent<AnalyticControl>();
  }

  // The one engine event named `name`.
  platform::StoredEvent Only(const std::string& name) {
    // On no match the check fails and an empty event is returned, so the test carries on with
    // failures instead of reading the front of an empty vector.
    std::vector<platform::StoredEvent> found;
    for (auto& row : EventsOf("engine")) {
      if (row.name == name) found.push_back(row);
    }
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? platform::StoredEvent{} : found.front();
  }

  // Advances the real clock by `seconds` in one frame.
  void Wait(double seconds) {
    app.App().GetClock().SetSimulatedFrameTime(seconds);
    app.RunFrames(1);
  }

  // Owned by its game object in the scene; the tests only borrow it.
  AnalyticControl* control = nullptr;
};

TEST_F(AnalyticControlTest, EveryEventCarriesItsParametersInOrderAndCountsThem) {
  // The first six calls are handed the id and name of song 7, the later ones just its index.
  // Taking both from the catalogue lets one expectation cover the values given and the values
  // looked up.
  const std::string id = GameData::SongFileList[7];
  const std::string name = GameData::SongNameList[7];
  control->Song_Start(id, name, 7, Item_Source::Songlist, UnlockType::Ads);
  control->Song_end(id, name, 7, UnlockType::Ads);
  control->Song_result(id, name, 7, UnlockType::Ads, 0, 4200, 95, 3, "star");
  control->Song_fail(id, name, 7, UnlockType::Ads, 0, 1200, 40, 1, "star", "default", "default");
  control->Song_revive(id, name, 7, UnlockType::Ads);
  control->song_suggest_click(id, name, 7, Item_Source::result_game, UnlockType::Ads);
  control->song_suggest_show(7);
  control->song_impression(7);
  // Has to come before continue_impression, which has no source argument and reports the source of
  // the latest click.
  control->song_click(7, Item_Source::Replay);
  control->continue_impression(7);
  // In the two ad reports the last argument becomes the name of the event.
  control->fullads_event(7, Item_Source::result_game, "fullads_show");
  control->videoads_event(7, Item_Source::continue_game, "Continue", "videoads_finish");

  using Names = std::vector<std::string>;
  // The keys are compared as ordered lists, and the order is not the same everywhere: song_start
  // has item_source before unlock, song_click has it after. Keep a separate list per event when
  // adding one.
  const struct {
    const char* event;
    Names keys;
  } expected[] = {
      {"song_start", {"song_id", "song_name", "level", "item_source", "unlock", "Params"}},
      {"song_end", {"song_id", "song_name", "level", "unlock", "Params"}},
      {"song_result",
       {"song_id", "song_name", "level", "unlock", "progress", "score", "playtime", "currency", "type_currency", "Params"}},
      {"song_fail",
       {"song_id", "song_name", "level", "unlock", "progress", "score", "playtime", "currency", "type_currency",
        "challenge", "obstacle", "Params"}},
      {"song_revive", {"song_id", "song_name", "level", "unlock", "Params"}},
      {"song_suggest_click", {"song_id", "song_name", "level", "item_source", "unlock", "Params"}},
      {"song_suggest_show", {"song_id", "song_name", "level", "item_source", "unlock", "Params"}},
      {"song_impression", {"song_id", "song_name", "level", "unlock", "Params"}},
      {"song_click", {"song_id", "song_name", "level", "unlock", "item_source", "Params"}},
      {"continue_impression", {"song_id", "song_name", "level", "unlock", "item_source", "Params"}},
      {"fullads_show", {"song_id", "song_name", "level", "item_source", "Params"}},
      {"videoads_finish", {"song_id", "song_name", "level", "screen", "type", "Params"}},
  };
  // Events that receive only an index look up the unlock type themselves, so the expected text is
  // derived from the same catalogue entry and not from the Ads passed to the other calls.
  const std::string unlock = TextOf(AnalyticValue(ToAnalytic(GameData::GetUnlockType(7))));
  for (const auto& e : expected) {
    SCOPED_TRACE(e.event);
    const platform::StoredEvent row = Only(e.event);
    EXPECT_EQ(Keys(row), e.keys);
    const auto params = Params(row);
    // For song_start, six keys give a count of 5.
    EXPECT_EQ(params["Params"], static_cast<int>(e.keys.size()) - 1);  // the others, not itself
    EXPECT_EQ(params["song_id"], id);
    EXPECT_EQ(params["song_name"], name);
    EXPECT_EQ(params["level"], 7);
  }
  // Values given and values looked up.
  EXPECT_EQ(Params(Only("song_start"))["item_source"], "Songlist");
  EXPECT_EQ(Params(Only("song_start"))["unlock"], "Ads");
  EXPECT_EQ(Params(Only("song_suggest_show"))["item_source"], "Suggestion");
  EXPECT_EQ(Params(Only("song_impression"))["unlock"], unlock);
  EXPECT_EQ(Params(Only("continue_impression"))["item_source"], "Replay");  // the last click's source
  const auto fail = Params(Only("song_fail"));
  EXPECT_EQ(fail["score"], 1200);
  EXPECT_EQ(fail["type_currency"], "star");
  EXPECT_EQ(fail["challenge"], "default");
  EXPECT_EQ(Params(Only("videoads_finish"))["screen"], "continue_game");
  EXPECT_EQ(Params(Only("videoads_finish"))["type"], "Continue");
  // Never to attribution.
  EXPECT_TRUE(EventsOf("appsflyer").empty());
}

TEST_F(AnalyticControlTest, SongApMeasuresWholeSecondsFromTheLastClick) {
  // Without a click there is no moment to measure from, so the call must send nothing.
  control->song_ap(3);
  EXPECT_TRUE(EventsOf("engine").empty());  // no click yet

  // Moves the clock away from zero before the click. Measured from the start of the clock the
  // answer would be 13 (10.2 + 3.7, cut to whole seconds); measured from the click, 3.7 s are cut
  // to 3.
  Wait(10.2);
  control->song_click(3, Item_Source::Suggestion);
  Wait(3.7);
  control->song_ap(3);
  const auto params = Params(Only("song_ap"));
  EXPECT_EQ(params["response_time"], 3);
  EXPECT_EQ(params["item_source"], "Suggestion");
  EXPECT_EQ(params["Params"], 6);
}

TEST_F(AnalyticControlTest, AnAdReportForABallTakesTheSongAtTheBallsIndex) {
  // The report carries nothing but an index, so the id and name must come from the song lists at
  // position 5, whatever kind of item the index was meant for.
  control->videoads_event(5, Item_Source::shop, "", "videoads_click");
  const auto params = Params(Only("videoads_click"));
  EXPECT_EQ(params["level"], 5);
  EXPECT_EQ(params["song_id"], GameData::SongFileList[5]);
  EXPECT_EQ(params["song_name"], GameData::SongNameList[5]);
  EXPECT_EQ(params["screen"], "shop");
}

TEST_F(AnalyticControlTest, AnIndexOutsideTheCatalogueSendsNothing) {
  // SongCount() is the first index past the end and -1 the first before the start. Each refused
  // call writes one line to the log, which makes the 2 below.
  control->song_impression(GameData::SongCount());
  control->song_click(-1, Item_Source::Songlist);
  EXPECT_TRUE(EventsOf("engine").empty());
  EXPECT_EQ(LogCount("AnalyticControl: no song at index"), 2);
  // A refused click must not set the click time, or a later song_ap would measure from a click
  // that was never sent.
  EXPECT_EQ(control->time_song_click, 0);
}

}  // namespace
