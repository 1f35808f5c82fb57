// The event store: rows written whole off the caller's thread, read back in order, bounded,
// a corrupt file set aside, and batches for the collector marked sent only once accepted.
#include "platform/services/EventStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

using platform::EventStore;
using platform::EventStoreSettings;
using platform::StoredEvent;

// Checks the store through its file: tests record events, flush or close the store, then read the
// rows back with a separate static call that needs no open store. Rows get to the file on a
// worker, so a read is meaningful only after Flush or after the store's end. The upload side is a
// cycle of asking for a batch, taking it once the worker has it ready, and answering whether it
// was accepted. What the store drops or sets aside is checked through the engine's log.
std::vector<StoredEvent> Read(const std::filesystem::path& file, std::size_t count = 1000) {
  std::string error;
  std::vector<StoredEvent> rows = EventStore::ReadLast(file, count, error);
  EXPECT_EQ(error, "");
  return rows;
}

// Captures the engine log's lines while it lives.
struct LogLines {
  std::vector<std::string> lines;
  // Comes after lines, so the vector exists before the first line can arrive. The hook holds this
  // object's address, so the object must stay where it was made.
  int hook = engine::Log::AddHook([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  ~LogLines() { engine::Log::RemoveHook(hook); }
  [[nodiscard]] bool Has(std::string_view part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST(EventStore, WritesWholeRowsInOrderWithTheirParameters) {
  testing_support::TempDir dir;
  const auto file = dir / "events.db";
  std::string session;
  {
    EventStore store(EventStoreSettings{.file = file});
    session = store.Session();
    store.Record("engine", "event", "song_start", {{"song_id", "Song_01"}, {"level", 3}, {"score", 1.5}});
    store.Record("firebase", "user_property", "fullads_show", {{"value", "1"}});
    // Text that is not UTF-8 is kept, with replacement characters.
    store.Record("engine", "event", "odd", {{"text", std::string("bad \xff byte")}});
    // Without the flush the rows could still be in the buffer, and the read below, which goes to
    // the file, would miss them.
    EXPECT_TRUE(store.Flush());
    const std::vector<StoredEvent> rows = Read(file);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "song_start");
    EXPECT_EQ(rows[0].backend, "engine");
    EXPECT_EQ(rows[0].kind, "event");
    // The keys keep the order they were recorded in, not an alphabetical one, and the numbers stay
    // numbers.
    EXPECT_EQ(rows[0].params, R"({"song_id":"Song_01","level":3,"score":1.5})");
    EXPECT_EQ(rows[1].kind, "user_property");
    // The single byte FF is not valid UTF-8 and becomes U+FFFD, which takes the three bytes EF BF
    // BD.
    EXPECT_EQ(rows[2].params, "{\"text\":\"bad \xEF\xBF\xBD byte\"}");
    EXPECT_LT(rows[0].id, rows[1].id);
    for (const StoredEvent& row : rows) {
      EXPECT_EQ(row.session, session);
      EXPECT_FALSE(row.sent);
      // Tells milliseconds from seconds: a present-day time in seconds has ten digits and would
      // fall far below this bound.
      EXPECT_GT(row.timeMs, 1'600'000'000'000);
    }
    // Left unflushed on purpose, so that it can reach the file only through the store's closing.
    store.Record("engine", "event", "at_exit", {});
  }
  // Closing writes what was still buffered; a new run has a new session.
  const std::vector<StoredEvent> rows = Read(file);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.back().name, "at_exit");
  EventStore next(EventStoreSettings{.file = file});
  EXPECT_NE(next.Session(), session);
  EXPECT_EQ(Read(file, 2).front().name, "odd");  // the last two, oldest first
}

TEST(EventStore, DropsTheOldestBeyondTheLimitsWithALogLine) {
  testing_support::TempDir dir;
  const auto file = dir / "events.db";
  // Lives outside the block, so it also hears what the store logs while closing and what the
  // second store logs on opening.
  LogLines log;
  {
    EventStore store(EventStoreSettings{.file = file, .maxEvents = 10});
    for (int i = 1; i <= 25; ++i) store.Record("engine", "event", engine::Concat("e", i), {});
    store.Flush();
    const std::vector<StoredEvent> rows = Read(file);
    // Trimming goes below the limit of 10 rather than just down to it: 25 recorded less 16 dropped
    // leaves 9, from e17 to e25.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.front().name, "e17");
    EXPECT_EQ(rows.back().name, "e25");
  }
  // The full 16 in one line means that the rows were dropped in one go, not one by one as each new
  // event came in.
  EXPECT_TRUE(log.Has("dropped the 16 oldest events"));

  // Rows older than the age limit go when a store opens.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // The nine rows left are at least 1.1 s old by now, past the limit of one second, while "fresh"
  // is recorded after the opening and stays.
  EventStore store(EventStoreSettings{.file = file, .maxAgeSeconds = 1});
  store.Record("engine", "event", "fresh", {});
  store.Flush();
  const std::vector<StoredEvent> rows = Read(file);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().name, "fresh");
  EXPECT_TRUE(log.Has("dropped 9 events older than"));
}

TEST(EventStore, ACorruptFileIsSetAsideAndANewOneBegun) {
  testing_support::TempDir dir;
  const auto file = dir / "events.db";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store opens the file.
  std::ofstream(file) << "this is not a database, but it is long enough to look like a header of one";
  LogLines log;
  {
    EventStore store(EventStoreSettings{.file = file});
    store.Record("engine", "event", "after", {});
    // Recording goes on in the same run: the event lands in the new file and the caller sees no
    // failure.
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(Read(file).size(), 1u);
  EXPECT_TRUE(log.Has("is corrupt"));
  int asides = 0;
  // The set-aside file has a varying ending after its fixed prefix, so the folder is searched for
  // the prefix instead of a full name.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    asides += entry.path().filename().string().starts_with("events.db.corrupt-") ? 1 : 0;
  }
  EXPECT_EQ(asides, 1);
}

TEST(EventStore, AFolderThatCannotBeWrittenDropsTheRecordsAndSaysSo) {
  testing_support::TempDir dir;
  LogLines log;
  // A file where the folder should be: the store cannot be made.
  std::ofstream(dir / "blocked") << "x";
  EventStore store(EventStoreSettings{.file = dir / "blocked" / "events.db"});
  store.Record("engine", "event", "lost", {});
  // Record itself reports nothing, so a caller learns of the loss from Flush or from the log.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Has("Analytics events are not recorded"));
}

// Takes the batch the worker prepares for a request.
std::optional<platform::EventBatch> NextBatch(EventStore& store) {
  // The batch is prepared on the worker, so asking and taking are separate steps and the first
  // take may well find nothing.
  store.RequestBatch();
  // Waits for about a second at most. The empty result afterwards lets a test fail at its
  // ASSERT_TRUE instead of hanging.
  for (int i = 0; i < 500; ++i) {
    if (auto batch = store.TakeBatch()) return batch;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

TEST(EventStore, BatchesGoOldestFirstAndOnlyAcceptedOnesCountAsSent) {
  testing_support::TempDir dir;
  const auto file = dir / "events.db";
  {
    EventStore store(EventStoreSettings{.file = file, .batchRows = 2});
    for (const char* name : {"a", "b", "c"}) store.Record("engine", "event", name, {{"n", name}});
    store.Flush();
    // With two rows to a batch, "a" and "b" go first and "c" is left for a later one.
    std::optional<platform::EventBatch> first = NextBatch(store);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->ids.size(), 2u);
    const auto body = nlohmann::json::parse(first->body);
    ASSERT_EQ(body["events"].size(), 2u);
    EXPECT_EQ(body["events"][0]["name"], "a");
    EXPECT_EQ(body["events"][0]["params"]["n"], "a");
    EXPECT_EQ(body["events"][1]["backend"], "engine");
    // Refused: the same rows come again.
    store.BatchAnswered(*first, false);
    std::optional<platform::EventBatch> again = NextBatch(store);
    ASSERT_TRUE(again);
    // The same ids, not just the same number of rows: a refusal must not let "c" overtake the
    // older two.
    EXPECT_EQ(again->ids, first->ids);
    store.BatchAnswered(*again, true);
    // This batch is taken but never answered, as when a run ends while a request is under way.
    std::optional<platform::EventBatch> rest = NextBatch(store);
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->ids.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(rest->body)["events"][0]["name"], "c");
  }
  // The accepted rows stay sent in the next run; the unaccepted one is still waiting.
  const std::vector<StoredEvent> rows = Read(file);
  // Read after the store has closed, since nothing flushed it after the accepted answer.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].sent);
  EXPECT_TRUE(rows[1].sent);
  EXPECT_FALSE(rows[2].sent);
  EventStore store(EventStoreSettings{.file = file});
  std::optional<platform::EventBatch> waiting = NextBatch(store);
  ASSERT_TRUE(waiting);
  // Having been handed out in the earlier run does not count: without an accepted answer the row
  // is offered again.
  EXPECT_EQ(waiting->ids, std::vector<std::int64_t>{rows[2].id});
}

TEST(EventStore, TheTableShowsTimeBackendNameAndParameters) {
  std::vector<StoredEvent> rows{
      {.timeMs = 1'700'000'000'000, .backend = "engine", .kind = "event", .name = "song_start",
       .params = R"({"level":3})"},
      {.timeMs = 1'700'000'000'500, .backend = "firebase", .kind = "user_property", .name = "fullads_show",
       .params = R"({"value":"1"})"}};
  const std::string table = EventStore::FormatTable(rows);
  EXPECT_NE(table.find("time"), std::string::npos);
  EXPECT_NE(table.find("song_start"), std::string::npos);
  EXPECT_NE(table.find(R"({"level":3})"), std::string::npos);
  // A user property is shown by its bare value, 1, where an event shows its parameters as the
  // recorded JSON.
  EXPECT_NE(table.find("user property = 1"), std::string::npos);
  // One line for the headings and one for each of the two rows, the last also ended by a newline.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3);
}

TEST(EventStore, ReadingAMissingFileSaysNothingWasRecorded) {
  testing_support::TempDir dir;
  std::string error;
  // The Read helper above is not used here because it expects an empty error, and the message is
  // what tells a missing file from an empty one.
  EXPECT_TRUE(EventStore::ReadLast(dir / "events.db", 20, error).empty());
  EXPECT_NE(error.find("no events recorded yet"), std::string::npos);
}

}  // namespace
