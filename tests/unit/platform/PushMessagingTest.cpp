// Push messages from a real HTTP server: each delivered once, also across runs; the
// registration token made once, kept, and delivered only with registration on.
#include "platform/services/PushMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/storage/SettingsStore.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PushMessage;
using platform::PushMessaging;
using platform::PushMessagingSettings;
using namespace std::chrono_literals;

// Serves a message list that tests can swap, and counts the requests for it. The messaging object
// is polled with a made-up time, and its answers come in through UrlRequest::PollAll on the test's
// thread, where the subscribers' callbacks collect them. The handler shares the text under a mutex
// and the count as an atomic. A next run is a new messaging object over the same settings store,
// which is how delivered ids and the token carry over.
class PushMessagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Routes().Get("/messages.json", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      std::lock_guard lock(mutex_);
      res.set_content(messages_, "application/json");
    });
    ASSERT_TRUE(server_.Start());
  }

  void Serve(std::string messages) {
    std::lock_guard lock(mutex_);
    messages_ = std::move(messages);
  }

  // Polls at `now` until the check started there has been answered.
  static void PollUntilAnswered(PushMessaging& messaging, double now, const std::atomic<int>& hits, int expected) {
    // Polled once, so one check at most starts here. expected is the total number of requests
    // since the test began, not the number for this call.
    messaging.Poll(now);
    for (int i = 0; i < 2000 && hits < expected; ++i) std::this_thread::sleep_for(1ms);
    // A counted request has reached the server, but its answer may still be on the way. About 100
    // ms of polling gives it time to be delivered.
    for (int i = 0; i < 50; ++i) {
      engine::UrlRequest::PollAll();
      std::this_thread::sleep_for(2ms);
    }
  }

  PushMessagingSettings Settings() {
    // The store is handed over as a function returning a pointer to the fixture's own, which
    // outlives the messaging objects made in the tests.
    return PushMessagingSettings{.url = server_.Url("/messages.json"), .store = [this] { return &store_; }, .checkEverySeconds = 60};
  }

  testing_support::LocalHttpServer server_;
  testing_support::TempDir dir_;
  // Its file is in dir_, so dir_ has to be declared first.
  engine::SettingsStore store_{dir_ / "settings.db"};
  std::mutex mutex_;
  std::string messages_ = "[]";
  std::atomic<int> hits_ = 0;
};

TEST_F(PushMessagingTest, EachMessageIsDeliveredOnceAlsoInTheNextRun) {
  Serve(R"([{"id": "m1", "notification": {"title": "New song", "body": "Try it"}, "from": "netswish",
             "link": "https://example.org/song", "data": {"song": "17", "b": 2}},
            {"id": "m2", "data": {"only": "data"}},
            {"notification": {"title": "no id: skipped"}}])");
  std::vector<PushMessage> received;
  {
    PushMessaging messaging(Settings());
    // Subscribed before the first poll, since without a subscriber no check is made.
    messaging.SubscribeMessageReceived([&](const PushMessage& m) { received.push_back(m); });
    PollUntilAnswered(messaging, 0, hits_, 1);
    // The third entry has no id, so it could not be recognised the next time, and it is left out
    // without harming the other two.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].id, "m1");
    EXPECT_TRUE(received[0].hasNotification);
    EXPECT_EQ(received[0].title, "New song");
    EXPECT_EQ(received[0].body, "Try it");
    EXPECT_EQ(received[0].from, "netswish");
    EXPECT_EQ(received[0].link, "https://example.org/song");
    // Data values arrive as text in the order served: the number 2 becomes "2".
    EXPECT_EQ(received[0].data, (std::vector<std::pair<std::string, std::string>>{{"song", "17"}, {"b", "2"}}));
    EXPECT_FALSE(received[1].hasNotification);
    EXPECT_FALSE(received[1].from);
    // Not yet due again; then due, with one new message.
    messaging.Poll(30);
    EXPECT_EQ(hits_, 1);
    // Also uses the other accepted form, an object with a "messages" list. m1 is served again and
    // must be passed over.
    Serve(R"({"messages": [{"id": "m1"}, {"id": "m3"}]})");
    // 61 is past the 60 seconds counted from the check at 0, where 30 was not.
    PollUntilAnswered(messaging, 61, hits_, 2);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].id, "m3");
  }
  PushMessaging next(Settings());
  next.SubscribeMessageReceived([&](const PushMessage& m) { received.push_back(m); });
  PollUntilAnswered(next, 0, hits_, 3);
  // The third request brought m1 and m3 again, and the new object delivers neither.
  EXPECT_EQ(received.size(), 3u);
}

TEST_F(PushMessagingTest, NoSubscriberNoCheck) {
  PushMessaging messaging(Settings());
  messaging.Poll(0);
  // Gives a request sent by mistake the time to reach the server before the count is checked.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(hits_, 0);
}

TEST_F(PushMessagingTest, TheTokenIsMadeOnceKeptAndDeliveredOnlyWithRegistrationOn) {
  std::string first;
  {
    PushMessaging messaging(Settings());
    std::vector<std::string> tokens;
    const int id = messaging.SubscribeTokenReceived([&](const std::string& t) { tokens.push_back(t); });
    messaging.Poll(0);
    // Registration is still off, so the poll delivers nothing even with a subscriber waiting.
    EXPECT_TRUE(tokens.empty());
    messaging.SetTokenRegistrationOnInitEnabled(true);
    messaging.Poll(1);
    messaging.Poll(2);
    // Two polls followed the switching on, and the token came with just one of them.
    ASSERT_EQ(tokens.size(), 1u);
    first = tokens.front();
    EXPECT_EQ(first.size(), 32u);
    // The callback refers to tokens, which is destroyed before messaging because it was declared
    // after it.
    messaging.Unsubscribe(id);
  }
  PushMessaging next(Settings());
  // Read without a subscriber or registration switched on: those govern the delivery, while the
  // kept token can be asked for directly.
  EXPECT_EQ(next.Token(), first);
}

TEST(PushMessagingParse, RejectsWhatIsNotAListOfMessages) {
  std::vector<PushMessage> messages;
  std::string error;
  // In turn: text that does not parse, a value that is no list, an object without "messages", and
  // "messages" that is not a list.
  for (const char* text : {"not json", "42", R"({"other": []})", R"({"messages": {}})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PushMessaging::Parse(text, messages, error));
    EXPECT_FALSE(error.empty());
  }
  // A bad entry does not spoil the list: the number and the string are skipped, and the numeric id
  // 5 is taken as the text "5".
  EXPECT_TRUE(PushMessaging::Parse(R"([1, "x", {"id": 5}])", messages, error));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, "5");
}

}  // namespace
