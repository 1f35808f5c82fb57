// The analytics routing: which back ends each ANALYTIC_MODULE reaches, the value forms each
// back end receives, the debug echo, the master switch, back ends not started, failed calls
// and the queues of failed events.
#include "services/AnalyticService.h"

#include "tests/unit/services/ServicesFixture.h"

namespace {

// Serves both as the expectation in the routing table and as the result of Where(), so the two can
// be compared field by field.
struct Reached {
  bool engine;
  bool firebase;
  bool appsflyer;
};

// The routing table, value by value.
const std::pair<ANALYTIC_MODULE, Reached> kRoutes[] = {
    {ANALYTIC_MODULE::ALL, {true, true, true}},
    {ANALYTIC_MODULE::ENGINE, {true, false, false}},
    {ANALYTIC_MODULE::FIREBASE, {false, true, false}},
    {ANALYTIC_MODULE::APPSFLYER, {false, false, true}},
    {ANALYTIC_MODULE::FACEBOOK, {true, true, true}},
    {ANALYTIC_MODULE::ENGINE_FIREBASE, {true, true, false}},
    {ANALYTIC_MODULE::ENGINE_APPFLYER, {true, false, true}},
    {ANALYTIC_MODULE::ENGINE_FACEBOOK, {false, false, false}},
    {ANALYTIC_MODULE::ENGINE_FIREBASE_APPSFLYER, {true, true, true}},
    {ANALYTIC_MODULE::ENGINE_APPFLYER_FACEBOOK, {true, false, true}},
    {ANALYTIC_MODULE::ENGINE_FACEBOOK_FIREBASE, {true, true, false}},
    {ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER, {true, true, false}},
    {static_cast<ANALYTIC_MODULE>(12), {true, true, true}},  // outside the table: as ALL
    {static_cast<ANALYTIC_MODULE>(-1), {true, true, true}},
};

class AnalyticServiceTest : public ServicesFixture {
 protected:
  AnalyticServiceTest() {
    // Firebase and attribution are started and marked as ready here, so that in most tests the
    // module value alone decides where an event lands. The engine back end needs no such step.
    StartFirebaseAnalytics();
    desktop->Attribution().Start("");
    service = AnalyticService::Instance();
    service->IsInitAppFlyerSuccess(true);
    service->isShowDebugLog = false;
  }

  // How many events named `name` each back end recorded.
  Reached Where(const std::string& name) {
    // The flags tell whether a back end recorded the name, not how often; a test that cares about
    // the number counts the rows itself.
    Reached reached{false, false, false};
    for (const auto& row : EventsOf("")) {
      if (row.name != name) continue;
      reached.engine |= row.backend == "engine";
      reached.firebase |= row.backend == "firebase";
      reached.appsflyer |= row.backend == "appsflyer";
    }
    return reached;
  }

  // The shared instance, not owned by the fixture, which is why the constructor sets its flags
  // anew for each test.
  AnalyticService* service = nullptr;
};

TEST(AnalyticRoute, EveryValueReachesItsBackEnds) {
  // Checks the mapping alone, with no service or scene. The next test sends real events through
  // the same table, so a failure in that one only points at the sending and not at the table.
  for (const auto& [type, reached] : kRoutes) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(RouteOf(type), (AnalyticRoute{reached.engine, reached.firebase, reached.appsflyer}));
  }
}

TEST_F(AnalyticServiceTest, EachModuleValueIsRecordedByExactlyItsBackEnds) {
  const AnalyticParams params{{"song_id", std::string("Song_01")}};
  for (std::size_t i = 0; i < std::size(kRoutes); ++i) {
    // The position in the table makes each event name unique. Several modules reach the same back
    // ends, and under a common name their rows could not be told apart.
    service->LogEvent(engine::Concat("event_", i), params, kRoutes[i].first);
  }
  for (std::size_t i = 0; i < std::size(kRoutes); ++i) {
    const auto& [type, reached] = kRoutes[i];
    SCOPED_TRACE(static_cast<int>(type));
    const Reached got = Where(engine::Concat("event_", i));
    EXPECT_EQ(got.engine, reached.engine);
    EXPECT_EQ(got.firebase, reached.firebase);
    EXPECT_EQ(got.appsflyer, reached.appsflyer);
  }
}

TEST_F(AnalyticServiceTest, EachBackEndGetsTheValuesInItsOwnForm) {
  // "level" and "big level" hold the same 12 in 32 and 64 bits, which brings out a back end that
  // treats the two widths differently. Two keys have a space or a hyphen to show the renaming, and
  // 42 has no name among the unlock types, so its text is the number.
  const AnalyticParams params{{"level", std::int32_t{12}},
                              {"big level", std::int64_t{12}},
                              {"ratio", 0.1f},
                              {"exact", 2.25},
                              {"item_source", ToAnalytic(Item_Source::result_game)},
                              {"unlock", ToAnalytic(static_cast<UnlockType>(42))},
                              {"song-name", std::string("Neon Hoops")}};
  service->LogEvent("song start-now", params, ANALYTIC_MODULE::ALL);
  const auto engineRows = EventsOf("engine");
  const auto firebaseRows = EventsOf("firebase");
  const auto appsflyerRows = EventsOf("appsflyer");
  ASSERT_EQ(engineRows.size(), 1u);
  ASSERT_EQ(firebaseRows.size(), 1u);
  // The engine gets the name as it is and the values as numbers where they are numbers.
  EXPECT_EQ(engineRows[0].name, "song start-now");
  // The raw JSON text is compared, so order and quotes count: 12 and "12" are different results.
  // It also requires the float 0.1f to be written as 0.1, although widened to a double it is about
  // 0.10000000149.
  EXPECT_EQ(engineRows[0].params,
            R"({"level":12,"big level":12,"ratio":0.1,"exact":2.25,"item_source":"result_game","unlock":"42","song-name":"Neon Hoops"})");
  // Firebase: underscores for spaces and hyphens; only 64-bit integers and floating numbers
  // keep their kind, a 32-bit 12 becomes "12".
  EXPECT_EQ(firebaseRows[0].name, "song_start_now");
  EXPECT_EQ(firebaseRows[0].params,
            R"({"level":"12","big_level":12,"ratio":0.1,"exact":2.25,"item_source":"result_game","unlock":"42","song_name":"Neon Hoops"})");
  // Attribution: every value as its text, under the keys as given.
  ASSERT_FALSE(appsflyerRows.empty());
  // Only the last row is read, since attribution may hold other rows from before this call.
  const auto af = Params(appsflyerRows.back());
  EXPECT_EQ(af["level"], "12");
  EXPECT_EQ(af["ratio"], "0.1");
  EXPECT_EQ(af["song-name"], "Neon Hoops");
}

TEST_F(AnalyticServiceTest, TheDebugEchoShowsTheNameAndEachParameterInOrder) {
  service->isShowDebugLog = true;
  // A module that reaches no back end is used on purpose: the echo must appear whatever the
  // routing, and the event store stays empty.
  service->LogEvent("song_end", AnalyticParams{{"song_id", std::string("S")}, {"Params", std::int32_t{1}}},
                    ANALYTIC_MODULE::ENGINE_FACEBOOK);
  // Without a parameter map the echo is the name line alone, with no rows of stars around it.
  service->LogEvent("bare", ANALYTIC_MODULE::ENGINE_FACEBOOK);
  const std::string stars(72, '*');
  const std::vector<std::string> expected{"info: ==========EVENT NAME: song_end=========",
                                          "info: " + stars,
                                          "info: PARA NAME: song_id - PARA VALUE: S",
                                          "info: PARA NAME: Params - PARA VALUE: 1",
                                          "info: " + stars,
                                          "info: ==========EVENT NAME: bare========="};
  std::vector<std::string> echoed;
  // The log is reduced to the lines of the echo, so other messages do not disturb the comparison
  // while the order of the echo is still checked.
  for (const std::string& line : Log()) {
    if (line.find("EVENT NAME") != std::string::npos || line.find("PARA NAME") != std::string::npos ||
        line.find(stars) != std::string::npos) {
      echoed.push_back(line);
    }
  }
  EXPECT_EQ(echoed, expected);
  // ENGINE_FACEBOOK reaches no back end.
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticServiceTest, WithAnalyticsOffNothingIsEchoedOrRecorded) {
  service->isShowDebugLog = true;
  // The echo is on and the back ends are ready, so this switch is the one thing that can hold the
  // event back; it has to be tested ahead of both.
  service->isEnableAnalytics = false;
  service->LogEvent("song_start", AnalyticParams{{"level", std::int32_t{1}}}, ANALYTIC_MODULE::ALL);
  EXPECT_EQ(LogCount("EVENT NAME"), 0);
  EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticServiceTest, BackEndsNotStartedDropEventsSilently) {
  FirebaseManager::Instance()->isFirebaseAnalyticInitSuccess = false;
  service->IsInitAppFlyerSuccess(false);
  // Taken after the two flags are changed, so the comparison covers only what LogEvent itself
  // writes.
  const std::size_t logged = Log().size();
  service->LogEvent("early", AnalyticParams{{"a", std::string("b")}}, ANALYTIC_MODULE::ALL);
  EXPECT_EQ(Log().size(), logged);
  const auto rows = EventsOf("");
  // The engine depends on neither flag, so its row is the one that remains.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].backend, "engine");
}

TEST_F(AnalyticServiceTest, EmptyMapsAndMissingMapsTakeEachBackEndsBareForm) {
  // A call without a map and a call with an empty one are different cases: Firebase gets an empty
  // set for both, but attribution gets a placeholder pair for the first and nothing for the
  // second.
  service->LogEvent("no_params", ANALYTIC_MODULE::ALL);
  service->LogEvent("empty_params", AnalyticParams{}, ANALYTIC_MODULE::ALL);
  for (const auto& row : EventsOf("firebase")) EXPECT_EQ(row.params, "{}") << row.name;
  const auto af = EventsOf("appsflyer");
  // Must stop the test if it fails: with fewer than two rows, size() - 2 would wrap round, being
  // unsigned, and index far outside the vector.
  ASSERT_GE(af.size(), 2u);
  EXPECT_EQ(af[af.size() - 2].params, R"({"test":"test"})");  // no map: the "test" pair
  EXPECT_EQ(af.back().params, "{}");
}

TEST_F(AnalyticServiceTest, FailedCallsAreLoggedAndTheEventIsLost) {
  // Each back end fails with its own text, so each log line can be traced to its source. The
  // failures must stay separate: both are logged, and the engine still records the event.
  desktop->Analytics().FailCallsWith("quota exceeded");
  desktop->Attribution().Backend().FailCallsWith("no network");
  service->LogEvent("lost", ANALYTIC_MODULE::ALL);
  EXPECT_EQ(LogCount("error: Firebase LogEvent Exception:quota exceeded"), 1);
  EXPECT_EQ(LogCount("error: AF TrackRichEvent messageError: no network"), 1);
  const auto rows = EventsOf("");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].backend, "engine");
}

TEST_F(AnalyticServiceTest, StoredFailedEventsWaitInTheQueueOfTheirTypeAndAreSentAgain) {
  // ENGINE and ALL have no queue of their own. They are stored along with the others to show that
  // they add to none of the three, which stay at one event each.
  for (ANALYTIC_MODULE type : {ANALYTIC_MODULE::FIREBASE, ANALYTIC_MODULE::APPSFLYER, ANALYTIC_MODULE::FACEBOOK,
                               ANALYTIC_MODULE::ENGINE, ANALYTIC_MODULE::ALL}) {
    service->StoreFailedEvent(AnalycticEventData{.eventName = "kept", .type = type});
  }
  EXPECT_EQ(service->firebaseEventQueue.size(), 1u);
  EXPECT_EQ(service->appFlyerEventQueue.size(), 1u);
  EXPECT_EQ(service->facebookEventQueue.size(), 1u);
  service->ReSendEventFailedFirebaseEventQueue();
  service->ReSendEventFailedAppflyerEventQueue();
  EXPECT_TRUE(service->firebaseEventQueue.empty());
  EXPECT_TRUE(service->appFlyerEventQueue.empty());
  // A resent event goes out under the type it was stored with, so these two reach Firebase and
  // attribution but not the engine.
  EXPECT_EQ(Where("kept").firebase, true);
  EXPECT_EQ(Where("kept").appsflyer, true);
  EXPECT_EQ(Where("kept").engine, false);
}

TEST(AnalyticValue, TextForms) {
  EXPECT_EQ(TextOf(AnalyticValue(std::int32_t{-7})), "-7");
  // Two to the power of 40 does not fit in 32 bits, so a value narrowed on the way would show
  // here.
  EXPECT_EQ(TextOf(AnalyticValue(std::int64_t{1} << 40)), "1099511627776");
  // A whole double is written without a decimal point, and a float in its short form, not with the
  // digits of its widened value.
  EXPECT_EQ(TextOf(AnalyticValue(2.0)), "2");
  EXPECT_EQ(TextOf(AnalyticValue(0.1f)), "0.1");
  EXPECT_EQ(TextOf(AnalyticValue(ToAnalytic(UnlockType::Currency_Soft))), "Currency_Soft");
  EXPECT_EQ(TextOf(AnalyticValue(ToAnalytic(Item_Source::shop))), "shop");
  EXPECT_EQ(TextOf(AnalyticValue(std::string("text"))), "text");
}

TEST(AnalyticParams, KeepsTheOrderOfAddingAndReplacesInPlace) {
  AnalyticParams params;
  params.Add("b", std::int32_t{1});
  params.Add("a", std::int32_t{2});
  // The second "b" takes over the place of the first and may change the kind of value, here from a
  // number to text, so the count stays at 2 and "b" still comes first.
  params.Add("b", std::string("again"));
  ASSERT_EQ(params.Count(), 2u);
  EXPECT_EQ(params.begin()->first, "b");
  EXPECT_EQ(TextOf(*params.Find("b")), "again");
  params.Clear();
  EXPECT_TRUE(params.Empty());
  params.Add("c", std::int32_t{3});
  EXPECT_EQ(params.Count(), 1u);
  // A key that is not there gives a null pointer, so callers must check before dereferencing. Here
  // it also proves that nothing from before Clear() comes back once a new key is added.
  EXPECT_EQ(params.Find("a"), nullptr);
}

}  // namespace
