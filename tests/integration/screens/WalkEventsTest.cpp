// The analytics of a player's session, read back from the event store the way a tester
// reads it (`netswish --events`): the first launch into the first song played to its end,
// the next song from the result screen lost and not revived, home with the song list on
// screen, and the quit. Every event in order with its parameters, to the engine's analytics
// and (once it has started) Firebase; the foreground time as a user property.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdHelper.h"
#include "engine/core/App.h"
#include "engine/net/Reachability.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Label.h"
#include "engine/core/Paths.h"
#include "engine/scene/World.h"
#include "game/GameData.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "platform/ads/AdOverlay.h"
#include "platform/services/DesktopServices.h"
#include "tests/integration/screens/PlayerWalk.h"

namespace {

using platform::StoredEvent;
using Json = nlohmann::ordered_json;

class WalkEvents : public PlayerWalk {
 protected:
  [[nodiscard]] BallCreatorControl& Spawner() const { return *BallCreatorControl::Instance(); }

  void SlidePastTheTutorial() {
    Slide(250, 450);
    ASSERT_TRUE(InState(State::Play));
    Release(450);
  }
  void PlayToTheEnd() {
    auto& bot = app->World().CreateObject("Bot").AddComponent<AutoplayBot>(BotSettings{.kind = BotKind::Perfect});
    bot.Watch(Spawner());
    ASSERT_TRUE(RunUntilState(State::End, 300));
    engine::Destroy(bot.GetGameObject());
    app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {375, 900}});
  }
  void LoseTheLives() {
    Slide(60, 740);
    ASSERT_TRUE(RunUntilState(State::Revive, 120));
    Release(740);
  }

  // Every row recorded so far, read from the file as `netswish --events` reads it.
  std::vector<StoredEvent> Recorded() {
    if (app) app->App().GetSubsystem<platform::DesktopServices>()->Store()->Flush();
    std::string error;
    auto rows = platform::EventStore::ReadLast(data / platform::DesktopServices::kEventsFile, 100000, error);
    EXPECT_EQ(error, "");
    return rows;
  }
  // The song events and the revive screen's: impressions apart (they come whenever an entry
  // has been in view 2 s), and the ad steps apart (the ad walk reads those).
  static bool IsMoment(const StoredEvent& row) {
    return row.kind == "event" && row.name != "song_impression" && !row.name.starts_with("fullads_") &&
           !row.name.starts_with("videoads_") && !row.name.starts_with("bannerads_");
  }
  static std::vector<StoredEvent> Moments(const std::vector<StoredEvent>& rows) {
    std::vector<StoredEvent> moments;
    for (const StoredEvent& row : rows) {
      if (row.backend == "engine" && IsMoment(row)) moments.push_back(row);
    }
    return moments;
  }
  static Json Params(const StoredEvent& row) { return Json::parse(row.params); }
};

std::string Stem(int index) { return GameData::SongFileList[static_cast<std::size_t>(index)]; }

TEST_F(WalkEvents, ASessionRecordsTheGamesEventsInOrderWithTheirParameters) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 10));
  ASSERT_TRUE(RunUntilLoaded());
  Spawner().SetSeed(5);
  SlidePastTheTutorial();
  PlayToTheEnd();
  const int first = GameData::curSongIndex;
  const int notes = static_cast<int>(Spawner().res.size());
  ASSERT_EQ(Spawner().basket->ballCount, notes) << "the bot catches every ball";
  const int firstPaid = 3 + GameData::StarBonusEarned;  // three stars for the whole song, and the star balls

  // The first suggestion is the first song for stars: bought here and played next.
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_End/Content/Suggestion1/Buy") != nullptr; }, 5));
  Click("Canvas_End/Content/Suggestion1/Buy");
  Click("Canvas_End/Content/Suggestion1/Play");
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 3));
  ASSERT_TRUE(RunUntilLoaded());
  const int second = GameData::curSongIndex;
  Spawner().SetSeed(9);
  SlidePastTheTutorial();
  LoseTheLives();
  ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/NoThanks") != nullptr; }, 5));
  Click("UI_Revive/NoThanks");
  ASSERT_TRUE(InState(State::End));
  Click("Canvas_End/Content/Home");
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_Main/Content/SongList/Content/Song0") != nullptr; }, 10));
  RunSeconds(2.5);
  app.reset();  // the player quits

  const std::vector<StoredEvent> rows = Recorded();
  const std::vector<StoredEvent> moments = Moments(rows);
  std::vector<std::string> names;
  for (const StoredEvent& row : moments) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"song_start", "song_click", "song_ap", "song_end", "song_result",
                                             "song_suggest_show", "song_suggest_show", "song_start", "song_click",
                                             "song_start", "song_ap", "song_fail", "continue_impression",
                                             "song_result", "song_suggest_show", "song_suggest_show"}));
  ASSERT_EQ(moments.size(), 16u);

  // The first launch plays the first song from the song list; it is played to its end.
  EXPECT_EQ(moments[0].params, Json({{"song_id", Stem(first)}, {"song_name", GameData::SongNameList[first]},
                                     {"level", first}, {"item_source", "Songlist"}, {"unlock", "Default"},
                                     {"Params", 5}}).dump());
  EXPECT_EQ(Params(moments[1])["item_source"], "Songlist");
  EXPECT_EQ(Params(moments[2])["item_source"], "Songlist");
  EXPECT_GE(Params(moments[2])["response_time"].get<int>(), 2);  // the load and the tutorial's second
  EXPECT_EQ(moments[3].params, Json({{"song_id", Stem(first)}, {"song_name", GameData::SongNameList[first]},
                                     {"level", first}, {"unlock", "Default"}, {"Params", 4}}).dump());
  const Json result = Params(moments[4]);
  EXPECT_EQ(result["progress"], 1);  // every note caught
  EXPECT_GT(result["score"].get<int>(), notes * 50);
  EXPECT_GT(result["playtime"].get<int>(), 30);
  EXPECT_EQ(result["currency"], firstPaid);
  EXPECT_EQ(result["type_currency"], "star");
  EXPECT_EQ(result["Params"], 9);
  EXPECT_EQ(Params(moments[5])["item_source"], "Suggestion");
  EXPECT_NE(Params(moments[5])["level"], Params(moments[6])["level"]);

  // The next song from the result screen: song_start, song_click, song_start, all from the
  // suggestion, then its song_ap.
  for (int i : {7, 8, 9, 10}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Params(moments[i])["level"], second);
    EXPECT_EQ(Params(moments[i])["item_source"], "Suggestion");
  }
  // Lost: the failure, the revive offer, then the result.
  const Json fail = Params(moments[11]);
  EXPECT_EQ(fail["level"], second);
  EXPECT_EQ(fail["progress"], 0);
  EXPECT_EQ(fail["type_currency"], "star");
  EXPECT_EQ(fail["challenge"], "default");
  EXPECT_EQ(fail["obstacle"], "default");
  EXPECT_EQ(fail["Params"], 11);
  EXPECT_EQ(Params(moments[12])["item_source"], "Suggestion");
  EXPECT_EQ(Params(moments[13])["score"], fail["score"]);
  EXPECT_EQ(Params(moments[13])["currency"], fail["currency"]);

  // The main screen's entries on screen for 2 s, each once.
  std::map<int, int> impressions;
  for (const StoredEvent& row : rows) {
    if (row.backend == "engine" && row.name == "song_impression") ++impressions[Params(row)["level"].get<int>()];
  }
  EXPECT_GE(impressions.size(), 4u);
  EXPECT_EQ(impressions[second], 1) << "the list opens on the song last played";
  for (const auto& [level, count] : impressions) EXPECT_EQ(count, 1) << level;

  // Firebase got the same events from its start on (the first launch's first two came before
  // it had answered), with its own value forms.
  std::vector<std::string> firebase;
  for (const StoredEvent& row : rows) {
    if (row.backend != "firebase" || !IsMoment(row)) continue;
    firebase.push_back(row.name);
    if (row.name == "song_fail") {
      EXPECT_EQ(Params(row)["Params"], "11");
      EXPECT_EQ(Params(row)["level"], std::to_string(second));
    }
  }
  EXPECT_EQ(firebase, std::vector<std::string>(names.begin() + 2, names.end()));
  // Attribution started and opened its session; nothing of the game's events went there.
  std::vector<std::string> attribution;
  for (const StoredEvent& row : rows) {
    if (row.backend == "appsflyer") attribution.push_back(row.name);
  }
  EXPECT_EQ(attribution, (std::vector<std::string>{"app_launch", "af_open_session", "app_launch", "af_open_session"}));

  // The user properties: the ad network's user id at each start-up, and the time in the
  // foreground added at the quit.
  std::vector<std::string> properties;
  for (const StoredEvent& row : rows) {
    if (row.kind == "user_property") properties.push_back(row.name);
  }
  EXPECT_EQ(properties, (std::vector<std::string>{"uid", "uid", "total_time"}));
  ASSERT_EQ(rows.back().kind, "user_property");
  EXPECT_EQ(rows.back().name, "total_time");
  EXPECT_GT(std::stof(Params(rows.back())["value"].get<std::string>()), 60.0f);
}

// Online, the revive offer taken and its video watched: the revive between the offer and the
// run going on, and the video's counters as user properties, kept across the restart.
TEST_F(WalkEvents, ARevivedRunReportsTheReviveAndCountsTheVideo) {
  engine::Reachability::SetOverride(true);
  UserData record = UserData::NewRecord();
  record.coin = 5;
  StoreReturningPlayer(record);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_Main/Content/SongList/Content/Song1/Play") != nullptr; }, 12));
  ASSERT_TRUE(RunUntil([&] { return At("UI_Waitting/Container") == nullptr; }, 12));
  Click("Canvas_Main/Content/SongList/Content/Song1/Play");
  ASSERT_TRUE(RunUntilLoaded());
  Spawner().SetSeed(5);
  SlidePastTheTutorial();
  LoseTheLives();
  ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/Revive/Continue") != nullptr; }, 3));
  RunSeconds(1);  // the offer's buttons fade in
  ASSERT_TRUE(RunUntil(
      [&] {
        return Orbrook::Utils::AdHelper::IsInstanceValid() && Orbrook::Utils::AdHelper::Instance()->RewardVideoAvailable();
      },
      10, std::chrono::microseconds(500)));
  Click("UI_Revive/Revive/Continue");
  ASSERT_TRUE(RunUntil([&] { return At("AdOverlay") != nullptr; }, 5, std::chrono::microseconds(500)));
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::GameObject* countdown = At("AdOverlay/Card/Countdown");
        auto* label = countdown ? countdown->GetComponentInChildren<engine::Label>() : nullptr;
        return label && label->text == "Reward earned";
      },
      16));
  Click("AdOverlay/Close");
  ASSERT_TRUE(RunUntilState(State::Play, 2));
  const int song = GameData::curSongIndex;
  app.reset();

  const std::vector<StoredEvent> rows = Recorded();
  std::vector<std::string> names;
  for (const StoredEvent& row : Moments(rows)) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"song_start", "song_click", "song_ap", "song_fail",
                                             "continue_impression", "song_revive"}));
  const StoredEvent revive = Moments(rows).back();
  EXPECT_EQ(revive.params, Json({{"song_id", Stem(song)}, {"song_name", GameData::SongNameList[song]},
                                 {"level", song}, {"unlock", "Default"}, {"Params", 4}}).dump());
  std::vector<std::string> counters;
  for (const StoredEvent& row : rows) {
    if (row.kind == "user_property" && row.backend == "firebase" && row.name.starts_with("videoads_")) {
      counters.push_back(row.name + "=" + Params(row)["value"].get<std::string>());
    }
  }
  EXPECT_EQ(counters, (std::vector<std::string>{"videoads_click=1", "videoads_show=1", "videoads_show=2",
                                                "videoads_finish=1"}));
  engine::SettingsStore store(data / "settings.db");
  EXPECT_EQ(store.GetInt("videoads_show"), 2);
  EXPECT_EQ(store.GetInt("videoads_finish"), 1);
}

}  // namespace
