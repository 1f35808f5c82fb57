// The collector upload against real HTTP servers on 127.0.0.1: a collector that accepts,
// one that answers 500, one that is down, one that is slow. Events stay recorded until
// accepted, and none is accepted twice, also after a restart.
#include "platform/services/CollectorUpload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/ClosedPort.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using platform::CollectorUpload;
using platform::EventStore;
using platform::EventStoreSettings;
using namespace std::chrono_literals;

// Plays the collector on a local server that keeps the ids it has accepted, so a lost or repeated
// event shows on the receiving side. A test records events into a store on file_, then pumps the
// upload with a made-up time until the server's counts or the retry delay reach the expected
// state. Handler and test share the counts under mutex_, while the answering mode is an atomic
// that a test may switch at any moment. Restarts are played by closing one store and upload and
// opening new ones on the same file.
class CollectorUploadTest : public ::testing::Test {
 protected:
  enum class Mode { Accept, Fail, Slow };

  void SetUp() override {
    server_.Routes().Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      // Read once per request, so a request that began as Slow still waits its time out and is
      // then accepted, even if the test has changed the mode since.
      const Mode mode = mode_;
      if (mode == Mode::Slow) {
        // Up to 150 waits of 10 ms, about 1.5 s, cut short when the server is stopping so that a
        // test's end is not held up.
        for (int i = 0; i < 150 && !server_.Stopping(); ++i) std::this_thread::sleep_for(10ms);
      }
      std::lock_guard lock(mutex_);
      // Counted after the slow wait and before the refusal: a post still being held is not in
      // posts_, a refused one is.
      ++posts_;
      if (mode == Mode::Fail) {
        res.status = 500;
        return;
      }
      const nlohmann::json body = nlohmann::json::parse(req.body);
      for (const auto& event : body["events"]) {
        const auto id = event["id"].get<std::int64_t>();
        // insert reports false for an id already in the set, which means the same event was
        // accepted twice.
        if (!accepted_.insert(id).second) ++duplicates_;
      }
      res.status = 202;
    });
    ASSERT_TRUE(server_.Start());
  }

  // Runs requests and the upload at `now` until `done` holds (or about 5 s pass).
  template <class Done>
  bool Pump(CollectorUpload& upload, double now, Done done) {
    // 2500 rounds of 2 ms make the 5 s. The time passed to the upload stands still meanwhile, so a
    // retry delay runs out only when the test passes a later one.
    for (int i = 0; i < 2500; ++i) {
      engine::UrlRequest::PollAll();
      upload.Poll(now);
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return done();
  }
  void PumpFor(CollectorUpload& upload, double now, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      engine::UrlRequest::PollAll();
      upload.Poll(now);
      std::this_thread::sleep_for(2ms);
    }
  }

  [[nodiscard]] std::size_t Accepted() {
    std::lock_guard lock(mutex_);
    return accepted_.size();
  }
  [[nodiscard]] int Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }

  std::size_t Unsent() {
    std::string error;
    std::size_t unsent = 0;
    // Counts among the last 1000 rows in the file, so a test closes or flushes its store before it
    // relies on the result.
    for (const auto& row : EventStore::ReadLast(file_, 1000, error)) unsent += row.sent ? 0 : 1;
    return unsent;
  }

  void Record(EventStore& store, int count) {
    for (int i = 0; i < count; ++i) store.Record("engine", "event", "song_start", {{"i", i}});
    store.Flush();
  }

  testing_support::LocalHttpServer server_;
  testing_support::TempDir dir_;
  // Built from dir_, which therefore has to be declared before it.
  std::filesystem::path file_ = dir_ / "events.db";
  std::atomic<Mode> mode_ = Mode::Accept;
  std::mutex mutex_;
  std::set<std::int64_t> accepted_;
  int duplicates_ = 0;
  int posts_ = 0;
};

TEST_F(CollectorUploadTest, AcceptedEventsAreSentOnceAndNeverAgainAfterARestart) {
  {
    EventStore store(EventStoreSettings{.file = file_, .batchRows = 2});
    CollectorUpload upload(store, server_.Url("/collect"));
    Record(store, 5);
    ASSERT_TRUE(Pump(upload, 0, [&] { return Accepted() == 5; }));
    // The server counts an event before the upload has seen the answer. This extra time lets the
    // last answer come back, so that its row is marked sent before the store closes.
    PumpFor(upload, 0, 100ms);
    EXPECT_EQ(Posts(), 3);  // batches of 2, 2 and 1
  }
  EXPECT_EQ(Unsent(), 0u);
  EventStore store(EventStoreSettings{.file = file_});
  CollectorUpload upload(store, server_.Url("/collect"));
  PumpFor(upload, 0, 200ms);
  EXPECT_EQ(Posts(), 3);
  Record(store, 1);
  ASSERT_TRUE(Pump(upload, 0, [&] { return Accepted() == 6; }));
  EXPECT_EQ(duplicates_, 0);
}

TEST_F(CollectorUploadTest, ARefusingCollectorGetsTheEventsAgainAfterGrowingDelays) {
  mode_ = Mode::Fail;
  EventStore store(EventStoreSettings{.file = file_});
  CollectorUpload upload(store, server_.Url("/collect"));
  Record(store, 3);
  // RetryDelay is the delay for the next failure, not the one running now: after the first refusal
  // the upload waits 2 s and already shows 4.
  ASSERT_TRUE(Pump(upload, 0, [&] { return Posts() == 1 && upload.RetryDelay() == 4; }));
  // Waiting out the first delay (2 s): nothing goes before it.
  PumpFor(upload, 1.9, 100ms);
  EXPECT_EQ(Posts(), 1);
  // The second refusal, at 2.1, starts a wait of 4 s that ends at 6.1, hence the 6.2 below.
  ASSERT_TRUE(Pump(upload, 2.1, [&] { return Posts() == 2 && upload.RetryDelay() == 8; }));
  EXPECT_EQ(Unsent(), 3u);
  mode_ = Mode::Accept;
  ASSERT_TRUE(Pump(upload, 6.2, [&] { return Accepted() == 3; }));
  // Pumped for separately because the server has the events before the upload handles the answer.
  // The success puts the delay back to its first value.
  ASSERT_TRUE(Pump(upload, 6.2, [&] { return upload.RetryDelay() == CollectorUpload::kFirstRetrySeconds; }));
  EXPECT_EQ(duplicates_, 0);
  store.Flush();
  EXPECT_EQ(Unsent(), 0u);
}

TEST_F(CollectorUploadTest, EventsWaitForACollectorThatIsDown) {
  {
    testing_support::ClosedPort down;
    EventStore store(EventStoreSettings{.file = file_});
    CollectorUpload upload(store, down.Url("/collect"));
    Record(store, 2);
    double now = 0;
    // The real waits are 2, 4 and 8 s, while the time moves on by the doubled value: the tries at
    // 0, 4 and 12 each come after the wait before them has ended.
    for (double expected : {4.0, 8.0, 16.0}) {
      ASSERT_TRUE(Pump(upload, now, [&] { return upload.RetryDelay() == expected; })) << expected;
      now += expected;
    }
  }
  EXPECT_EQ(Unsent(), 2u);
  // The next run's collector is up: they go then.
  EventStore store(EventStoreSettings{.file = file_});
  CollectorUpload upload(store, server_.Url("/collect"));
  ASSERT_TRUE(Pump(upload, 0, [&] { return Accepted() == 2; }));
}

TEST_F(CollectorUploadTest, ASlowCollectorHasOneBatchAtATime) {
  mode_ = Mode::Slow;
  EventStore store(EventStoreSettings{.file = file_, .batchRows = 1});
  CollectorUpload upload(store, server_.Url("/collect"));
  Record(store, 3);
  // One second is shorter than the slow answer's 1.5 s, so the first post is still uncounted. Had
  // the upload sent batches side by side, the total below could not show it, but this stretch
  // keeps the others waiting behind the first.
  PumpFor(upload, 0, 1000ms);
  EXPECT_EQ(Posts(), 0);  // the first is still being answered
  mode_ = Mode::Accept;
  ASSERT_TRUE(Pump(upload, 0, [&] { return Accepted() == 3; }));
  // Three events in batches of one row: the long wait led to no second post of the first.
  EXPECT_EQ(Posts(), 3);
  EXPECT_EQ(duplicates_, 0);
}

}  // namespace
