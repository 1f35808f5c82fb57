// Remote configuration against a real HTTP server on 127.0.0.1: values fetched, activated
// and read in every form; each way a fetch can end; the cache within its expiry.
#include "platform/services/RemoteConfigClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/storage/SettingsStore.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using platform::FetchFailureReason;
using platform::FetchOutcome;
using platform::LastFetchStatus;
using platform::RemoteConfigClient;
using platform::RemoteConfigSettings;
using platform::RemoteConfigValue;
using namespace std::chrono_literals;

// Starts a fetch and polls requests until it ends; its outcome, and whether it ended on
// another thread than this one.
struct Ended {
  // Stays at its value-initialised state until the callback writes it, so it means something only
  // once the fetch is done.
  FetchOutcome outcome;
  bool onWorker;
};

// Blocks this thread until the callback has run, or gives up after 5000 rounds of at least 2 ms,
// about ten seconds, and returns nothing. Callers wrap the result in ASSERT_TRUE, so a fetch that
// hangs fails the test at that point and no outcome is read from it.
std::optional<Ended> Fetch(RemoteConfigClient& client, double expirySeconds) {
  std::atomic<bool> done = false;
  Ended ended{};
  const std::thread::id self = std::this_thread::get_id();
  client.FetchAsync(expirySeconds, [&](FetchOutcome outcome) {
    // The thread id is compared inside the callback, since that is the one place where the
    // delivering thread can be seen.
    ended = Ended{outcome, std::this_thread::get_id() != self};
    // Set last: `ended` is a plain struct, and the atomic store publishes it to the polling
    // thread. In the reverse order the loop could leave and copy a half-written outcome.
    done = true;
  });
  for (int i = 0; i < 5000 && !done; ++i) {
    // Requests are driven from this thread, so sleeping without polling could leave the fetch with
    // no progress until the rounds run out.
    engine::UrlRequest::PollAll();
    std::this_thread::sleep_for(2ms);
  }
  if (!done) return std::nullopt;
  return ended;
}

class RemoteConfigClientTest : public ::testing::Test {
 protected:
  // Each route stands for one way a server can answer, and a test picks its behaviour by the path
  // it passes to Settings. The routes are registered before the server starts, so no request can
  // arrive ahead of its handler.
  void SetUp() override {
    httplib::Server& routes = server_.Routes();
    routes.Get("/remote-config.json", [this](const httplib::Request&, httplib::Response& res) {
      // Counted on the server's side, which lets a test prove that a fetch was answered without a
      // request. Handlers run on the server's threads, hence the atomic counter.
      ++hits_;
      // One value of each form: text, whole number, fraction, boolean, object and null. The first
      // test reads them back one by one and expects the null key to be missing from the key list.
      res.set_content(R"({"orb_test_value": "from the server", "default_max_games_between_interstitial_ads": 4,
                          "delay_in_seconds_between_interstitial_ads": 2.5, "ads_on": true, "nested": {"a": 1},
                          "gone": null})",
                      "application/json");
    });
    routes.Get("/missing/remote-config.json", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    routes.Get("/garbage/remote-config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not json</html>", "text/html");
    });
    // Valid JSON, but a list at the top where the client needs an object of keys, so this fails at
    // another step than the garbage above.
    routes.Get("/list/remote-config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[1, 2, 3]", "application/json");
    });
    routes.Get("/busy/remote-config.json", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.status = 429;
    });
    routes.Get("/stall/remote-config.json", [this](const httplib::Request&, httplib::Response& res) {
      // Sends one byte and then nothing, so the response has begun but never completes. The
      // client's stall limit of one second, or its destruction, has to end the transfer.
      res.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write("{", 1);
        while (!server_.Stopping() && sink.is_writable()) std::this_thread::sleep_for(10ms);
        return false;
      });
    });
    ASSERT_TRUE(server_.Start());
  }

  // Clients built from these settings share the one `store_` of the fixture, which is how a second
  // client in the same test finds what the first one fetched. The short stall limit keeps the
  // stalled fetches from slowing the run.
  RemoteConfigSettings Settings(const std::string& path) {
    return RemoteConfigSettings{.url = server_.Url(path), .cache = [this] { return &store_; }, .request = {.stallSeconds = 1}};
  }

  testing_support::LocalHttpServer server_;
  testing_support::TempDir dir_;
  // Declared after `dir_` because its path is built from it. Members are destroyed in reverse, so
  // the store goes before the folder that holds its file.
  engine::SettingsStore store_{dir_ / "settings.db"};
  std::atomic<int> hits_ = 0;
};

TEST_F(RemoteConfigClientTest, FetchedValuesAnswerOnceActivatedAndDefaultsBefore) {
  RemoteConfigClient client(Settings("/remote-config.json"));
  // The second key is absent from the server's document, so it shows that a default still answers
  // after activation.
  client.SetDefaults({{"orb_test_value", "default value"}, {"variable_not_setup_in_remote_config", "not setup variable"}});
  EXPECT_EQ(client.GetValue("orb_test_value").StringValue(), "default value");
  EXPECT_EQ(client.GetValue("unknown").GetSource(), RemoteConfigValue::Source::Static);

  // An expiry of 0 asks for fresh values, so the fetch goes to the server whatever the store
  // holds.
  const std::optional<Ended> ended = Fetch(client, 0);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->outcome, FetchOutcome::Completed);
  EXPECT_TRUE(ended->onWorker);
  EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_GT(client.Info().fetchTimeMs, 0);
  // Not yet activated.
  EXPECT_EQ(client.GetValue("orb_test_value").StringValue(), "default value");

  // Fetching and activating are two steps: the fetched set waits until this call swaps it in, and
  // the call returns true when there was a set to swap.
  EXPECT_TRUE(client.ActivateFetched());
  EXPECT_FALSE(client.ActivateFetched());  // nothing new waits
  EXPECT_EQ(client.GetValue("orb_test_value").StringValue(), "from the server");
  EXPECT_EQ(client.GetValue("orb_test_value").GetSource(), RemoteConfigValue::Source::Remote);
  EXPECT_EQ(client.GetValue("default_max_games_between_interstitial_ads").LongValue(), 4);
  EXPECT_DOUBLE_EQ(client.GetValue("delay_in_seconds_between_interstitial_ads").DoubleValue(), 2.5);
  EXPECT_TRUE(client.GetValue("ads_on").BooleanValue());
  // The object comes back as compact JSON text: the server sent a space after the colon and the
  // value has none.
  EXPECT_EQ(client.GetValue("nested").StringValue(), R"({"a":1})");
  EXPECT_EQ(client.GetValue("variable_not_setup_in_remote_config").StringValue(), "not setup variable");
  // The defaults come first in the order given, then the server's keys in document order.
  // `orb_test_value` is in both but listed once, and `gone` is left out because its value is null.
  EXPECT_EQ(client.Keys(), (std::vector<std::string>{"orb_test_value", "variable_not_setup_in_remote_config",
                                                     "default_max_games_between_interstitial_ads",
                                                     "delay_in_seconds_between_interstitial_ads", "ads_on", "nested"}));
}

// The outcome tells whether an answer arrived, not whether it was usable. A 404, a 429 and an
// unreadable body all end as Completed, while a stalled or refused connection ends as Faulted.
// Both kinds leave the status at Failure, so callers have to look at the status as well as the
// outcome.
TEST_F(RemoteConfigClientTest, EachFailureEndsTheFetchOnceWithItsOutcomeAndStatus) {
  testing_support::ClosedPort closed;
  struct Case {
    const char* name;
    std::string url;
    FetchOutcome outcome;
    FetchFailureReason reason;
  };
  // Throttled is the reason for the 429 alone; the other cases share the reason Error.
  const Case cases[] = {
      {"404", server_.Url("/missing/remote-config.json"), FetchOutcome::Completed, FetchFailureReason::Error},
      {"garbage", server_.Url("/garbage/remote-config.json"), FetchOutcome::Completed, FetchFailureReason::Error},
      {"not an object", server_.Url("/list/remote-config.json"), FetchOutcome::Completed, FetchFailureReason::Error},
      {"throttled", server_.Url("/busy/remote-config.json"), FetchOutcome::Completed, FetchFailureReason::Throttled},
      {"stalled", server_.Url("/stall/remote-config.json"), FetchOutcome::Faulted, FetchFailureReason::Error},
      {"server down", closed.Url("/remote-config.json"), FetchOutcome::Faulted, FetchFailureReason::Error},
      {"no address", "", FetchOutcome::Faulted, FetchFailureReason::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client per case, so that neither a throttle nor a status carries over from the case
    // before. They do share the store, but no case fetches values that could be kept in it.
    RemoteConfigClient client(RemoteConfigSettings{.url = c.url, .cache = [this] { return &store_; }, .request = {.stallSeconds = 1}});
    client.SetDefaults({{"orb_test_value", "default value"}});
    const std::optional<Ended> ended = Fetch(client, 0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->outcome, c.outcome);
    EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(client.Info().lastFetchFailureReason, c.reason);
    // A failed fetch leaves nothing to activate, and the defaults go on answering.
    EXPECT_FALSE(client.ActivateFetched());
    EXPECT_EQ(client.GetValue("orb_test_value").StringValue(), "default value");
  }
}

TEST_F(RemoteConfigClientTest, AThrottledClientAsksTheServerAgainOnlyAfterTheThrottle) {
  RemoteConfigClient client(Settings("/busy/remote-config.json"));
  ASSERT_TRUE(Fetch(client, 0));
  // Kept to compare after the second fetch, which must leave the end of the throttle where it was.
  const std::int64_t until = client.Info().throttledEndTimeMs;
  EXPECT_GT(until, 0);
  // The second fetch still calls back, but from the client's own knowledge of the throttle. The
  // hit count stays at 1, and since the end time does not move, asking again does not prolong the
  // wait.
  ASSERT_TRUE(Fetch(client, 0));
  EXPECT_EQ(hits_, 1);
  EXPECT_EQ(client.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(client.Info().throttledEndTimeMs, until);
}

TEST_F(RemoteConfigClientTest, WithinTheExpiryTheLastFetchedValuesAnswerAlsoInTheNextRun) {
  {
    // The inner block destroys this client before the next one is made, so whatever the next one
    // knows must have come through the store. The values are not activated here, which shows that
    // fetching alone is enough to keep them.
    RemoteConfigClient client(Settings("/remote-config.json"));
    // The store starts empty, so even an hour's expiry leads to a request: the first and so far
    // the only hit.
    ASSERT_TRUE(Fetch(client, 3600));
  }
  ASSERT_EQ(hits_, 1);
  RemoteConfigClient next(Settings("/remote-config.json"));
  const std::optional<Ended> ended = Fetch(next, 3600);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->outcome, FetchOutcome::Completed);
  EXPECT_EQ(hits_, 1);  // answered from the cache
  EXPECT_EQ(next.Info().lastFetchStatus, LastFetchStatus::Success);
  // Cached values pass through the same step as fresh ones: they wait for activation before they
  // answer.
  ASSERT_TRUE(next.ActivateFetched());
  EXPECT_EQ(next.GetValue("orb_test_value").StringValue(), "from the server");
  // With no expiry left the server is asked again.
  ASSERT_TRUE(Fetch(next, 0));
  EXPECT_EQ(hits_, 2);
}

// The stalling route keeps the first fetch open while the second is made. The second reports
// Completed although it brought no values, and the status remains that of the first, so Completed
// alone does not mean that new values are there.
TEST_F(RemoteConfigClientTest, AFetchDuringAnotherEndsAtOnceWhileTheStatusIsPending) {
  std::atomic<bool> firstDone = false;  // outlives the client, whose end cancels the first fetch
  RemoteConfigClient client(Settings("/stall/remote-config.json"));
  client.FetchAsync(0, [&](FetchOutcome) { firstDone = true; });
  EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Pending);
  const std::optional<Ended> second = Fetch(client, 0);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->outcome, FetchOutcome::Completed);
  EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Pending);
  // Holds because the second fetch ends well within the one-second stall limit; a slower answer
  // would let the first fetch fail in the meantime.
  EXPECT_FALSE(firstDone);
}

TEST_F(RemoteConfigClientTest, AClientDestroyedDuringAFetchEndsItCancelled) {
  std::atomic<int> calls = 0;
  // Starts as a value other than the expected one, so Cancelled can only have come from the
  // callback.
  std::atomic<FetchOutcome> outcome = FetchOutcome::Completed;
  {
    RemoteConfigClient client(Settings("/stall/remote-config.json"));
    client.FetchAsync(0, [&](FetchOutcome o) {
      outcome = o;
      ++calls;
    });
  }
  // Read right after the block, with no waiting: the destructor must have run the callback before
  // it returned. This is what lets callbacks capture locals that outlive the client.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(outcome, FetchOutcome::Cancelled);
}

// The value keeps its text, and each getter converts on demand. A text that does not fit the asked
// form gives 0 or false and no error.
TEST(RemoteConfigValue, ReadsTheFormTheCallerAsksFor) {
  struct Case {
    const char* text;
    std::int64_t whole;
    double number;
    bool flag;
  };
  // Fractions are cut, not rounded: "2.9" reads as 2. Trailing letters spoil the whole number, so
  // "12abc" gives 0, not 12. "1e400" is beyond a double and gives 0, while the twenty nines exceed
  // 64 bits and stop at INT64_MAX, though as a double they are 1e20. "12" is a number but not a
  // true flag; "1" is both.
  const Case cases[] = {
      {"12", 12, 12, false},     {"-3", -3, -3, false},     {"2.9", 2, 2.9, false},   {" 7 ", 7, 7, false},
      {"1e3", 1000, 1000, false}, {"true", 0, 0, true},      {"On", 0, 0, true},       {"1", 1, 1, true},
      {"yes", 0, 0, true},        {"12abc", 0, 0, false},    {"", 0, 0, false},        {"1e400", 0, 0, false},
      {"99999999999999999999", INT64_MAX, 1e20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RemoteConfigValue value(c.text, RemoteConfigValue::Source::Remote);
    EXPECT_EQ(value.LongValue(), c.whole);
    EXPECT_DOUBLE_EQ(value.DoubleValue(), c.number);
    EXPECT_EQ(value.BooleanValue(), c.flag);
    // The text comes back untouched, so " 7 " keeps the spaces that the number getters ignore.
    EXPECT_EQ(value.StringValue(), c.text);
  }
}

}  // namespace
