#pragma once
// The durable record of the analytics events and user properties the service stand-ins
// accept: one SQLite file (events.db in the data folder, beside the settings store), one row
// per record with its time, session, back end, kind, name and parameters as JSON.
//
// Recording never touches the disk on the calling thread: records wait in a buffer and a
// worker writes them in one transaction about once a second, and when Flush is called or the
// store closes. A kill loses at most the records of the last second; a written row is never
// half there. The store is bounded: beyond `maxEvents` rows the oldest are dropped down to
// nine tenths of the bound, and rows older than `maxAgeSeconds` go, each time with a log line.
//
// For a collector (CollectorUpload) the worker also prepares batches of unsent rows, oldest
// first, and marks a batch sent once the collector has accepted it.
//
// A file SQLite finds corrupt is moved aside (`events.db.corrupt-…`) and a new one begun;
// a file that cannot be opened at all drops the records with one error line. Nothing here
// throws. Record, Flush and the batch calls may come from any thread.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/StoredEvent.h"

struct sqlite3;

namespace platform {

struct EventStoreSettings {
  std::filesystem::path file;
  double flushSeconds = 1;                     // how often the worker writes the buffer
  std::size_t maxEvents = 100000;              // rows kept at most
  double maxAgeSeconds = 30.0 * 24 * 60 * 60;  // rows older than this are dropped
  std::size_t batchRows = 200;                 // rows per collector batch
};

// Unsent rows ready for the collector: their ids and the JSON body to post.
struct EventBatch {
  std::vector<std::int64_t> ids;
  std::string body;
};

class EventStore {
 public:
  explicit EventStore(EventStoreSettings settings);
  // Writes what is buffered, then stops the worker.
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Buffers one record, stamped with the time now; no disk work.
  void Record(std::string_view backend, std::string_view kind, std::string_view name, nlohmann::ordered_json params);
  // Blocks until every record buffered and every accepted batch reported before the call is
  // on disk (or dropped because the file cannot be written: then false).
  bool Flush();

  // The id of this run, shared by every row it writes.
  [[nodiscard]] const std::string& Session() const { return session_; }
  [[nodiscard]] const std::filesystem::path& File() const { return settings_.file; }

  // Collector side. RequestBatch asks the worker for the next batch of unsent rows;
  // TakeBatch answers it once ready (then the request is used up); BatchAnswered reports
  // the collector's answer: accepted rows are marked sent, the others stay unsent.
  void RequestBatch();
  [[nodiscard]] std::optional<EventBatch> TakeBatch();
  void BatchAnswered(const EventBatch& batch, bool accepted);

  // The last `count` rows of a store file, oldest first, read without writing to it (the
  // game may be running). Empty with `error` set when the file cannot be read.
  [[nodiscard]] static std::vector<StoredEvent> ReadLast(const std::filesystem::path& file, std::size_t count,
                                                         std::string& error);
  // The rows as a table: time (local), back end, name, parameters.
  [[nodiscard]] static std::string FormatTable(const std::vector<StoredEvent>& rows);

 private:
  struct Pending {
    std::int64_t timeMs;
    std::string backend;
    std::string kind;
    std::string name;
    nlohmann::ordered_json params;
  };

  void Run();
  void Open();
  bool WritePending(std::vector<Pending>& rows);
  void MarkSent(const std::vector<std::int64_t>& ids);
  void Prune(std::int64_t nowMs);
  void PrepareBatch();
  void Close();

  EventStoreSettings settings_;
  std::string session_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::vector<Pending> buffer_;
  std::uint64_t buffered_ = 0;  // records ever buffered
  std::uint64_t written_ = 0;   // records ever taken by the worker (written or dropped)
  bool lastWriteOk_ = true;
  bool flushWanted_ = false;
  bool stopping_ = false;
  bool batchWanted_ = false;
  std::optional<EventBatch> readyBatch_;
  std::vector<std::vector<std::int64_t>> acceptedBatches_;
  std::uint64_t answersQueued_ = 0;   // accepted batches ever reported
  std::uint64_t answersApplied_ = 0;  // of those, marked sent (or failed to be)

  // Worker thread only.
  sqlite3* db_ = nullptr;
  std::int64_t rowCount_ = 0;
  std::int64_t unsentCount_ = 0;
  std::int64_t nextAgePruneMs_ = 0;

  std::thread worker_;
};

}  // namespace platform
