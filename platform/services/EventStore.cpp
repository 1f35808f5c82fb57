/*
 * Buffers records in memory and lets one worker thread own the SQLite connection, so callers share
 * only the mutex-guarded buffer, flags and counters with it. Each worker pass takes the buffer and
 * the reported answers under the lock, then without it writes the rows, marks accepted ones sent,
 * prunes, and prepares a batch if one is wanted. Running counters tell Flush when a pass has
 * covered its records. Reading a store file back for display is separate: it uses its own
 * read-only connection and needs no running store.
 */
#include "platform/services/EventStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFiles.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// AUTOINCREMENT keeps ids from being reused, so a late answer for a pruned row cannot mark a newer
// one. The index on (sent, id) serves the search for the oldest unsent rows.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL, session TEXT NOT NULL, "
    "backend TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, "
    "sent INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS events_unsent ON events(sent, id);";
// ReadRow fetches these by position, so the order here and the column numbers there must change
// together.
constexpr const char* kColumns = "id, time_ms, session, backend, kind, name, params, sent";
constexpr int kBusyTimeoutMs = 2000;
constexpr std::int64_t kAgePruneEveryMs = 60 * 1000;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Two draws of 8 hex digits each make 16 characters. The width applies to one output only and is
// set again; the zero fill keeps a small draw such as 1f at 0000001f.
std::string NewSession() {
  std::random_device device;
  std::ostringstream out;
  out << std::hex << std::setfill('0') << std::setw(8) << device() << std::setw(8) << device();
  return out.str();
}

// Extended result codes carry the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int code) {
  return engine::Concat(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), " [", code, ']');
}

// Runs SQL without results (several statements allowed).
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The first column of the first row of `sql` as a number; -1 on failure.
std::int64_t Scalar(sqlite3* db, const char* sql, std::string* check = nullptr) {
  sqlite3_stmt* statement = nullptr;
  std::int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    value = sqlite3_column_int64(statement, 0);
    if (check) {
      const auto* text = sqlite3_column_text(statement, 0);
      *check = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  // Also reached when preparing failed; finalizing a null statement does nothing.
  sqlite3_finalize(statement);
  return value;
}

std::string Text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // The byte count is passed along so that text with an embedded zero byte is not cut short.
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

StoredEvent ReadRow(sqlite3_stmt* statement) {
  return StoredEvent{.id = sqlite3_column_int64(statement, 0),
                     .timeMs = sqlite3_column_int64(statement, 1),
                     .session = Text(statement, 2),
                     .backend = Text(statement, 3),
                     .kind = Text(statement, 4),
                     .name = Text(statement, 5),
                     .params = Text(statement, 6),
                     .sent = sqlite3_column_int(statement, 7) != 0};
}

// SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the text must stay alive and
// unchanged until the statement has been stepped.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string LocalTime(std::int64_t timeMs) {
  const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  std::ostringstream out;
  out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
  return out.str();
}

}  // namespace

EventStore::EventStore(EventStoreSettings settings) : settings_(std::move(settings)), session_(NewSession()) {
  // The thread starts in the body, when every member it uses has been initialised.
  worker_ = std::thread([this] { Run(); });
}

EventStore::~EventStore() {
  {
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void EventStore::Record(std::string_view backend, std::string_view kind, std::string_view name,
                        nlohmann::ordered_json params) {
  // The time is taken before the lock, so waiting for the mutex does not shift it. Nothing wakes
  // the worker here; the row goes out with the next timed or requested pass.
  Pending row{.timeMs = NowMs(),
              .backend = std::string(backend),
              .kind = std::string(kind),
              .name = std::string(name),
              .params = std::move(params)};
  std::lock_guard lock(mutex_);
  buffer_.push_back(std::move(row));
  ++buffered_;
}

bool EventStore::Flush() {
  std::unique_lock lock(mutex_);
  // Fixing the targets now keeps records added later by other threads from prolonging the wait.
  // With 12 buffered and 9 written, it returns once a pass has brought written_ to 12 or more.
  const std::uint64_t target = buffered_;
  const std::uint64_t answers = answersQueued_;
  flushWanted_ = true;
  wake_.notify_all();
  flushed_.wait(lock, [&] { return written_ >= target && answersApplied_ >= answers; });
  return lastWriteOk_;
}

void EventStore::RequestBatch() {
  {
    std::lock_guard lock(mutex_);
    batchWanted_ = true;
    flushWanted_ = true;  // a prompt answer: the worker need not wait for its next second
  }
  wake_.notify_all();
}

std::optional<EventBatch> EventStore::TakeBatch() {
  std::lock_guard lock(mutex_);
  std::optional<EventBatch> batch = std::move(readyBatch_);
  // A moved-from optional still holds a value; without the reset the worker would take the slot as
  // full and prepare no further batch.
  readyBatch_.reset();
  return batch;
}

void EventStore::BatchAnswered(const EventBatch& batch, bool accepted) {
  // A refused batch needs no work, since its rows still have sent = 0 and the next request selects
  // them again.
  if (!accepted || batch.ids.empty()) return;
  {
    std::lock_guard lock(mutex_);
    acceptedBatches_.push_back(batch.ids);
    ++answersQueued_;
    flushWanted_ = true;
  }
  wake_.notify_all();
}

void EventStore::Run() {
  // Opening happens before the mutex is taken, so Record does not wait for the integrity check.
  Open();
  std::unique_lock lock(mutex_);
  for (;;) {
    // The condition is tested before sleeping, so a flush requested during the previous pass
    // starts the next one at once.
    wake_.wait_for(lock, std::chrono::duration<double>(settings_.flushSeconds),
                   [&] { return stopping_ || flushWanted_; });
    std::vector<Pending> rows;
    rows.swap(buffer_);
    std::vector<std::vector<std::int64_t>> accepted;
    accepted.swap(acceptedBatches_);
    // The counters are copied under the same lock as the swaps, so they cover exactly the rows and
    // answers taken in this pass.
    const std::uint64_t taken = buffered_;
    const std::uint64_t answers = answersQueued_;
    const bool wantBatch = batchWanted_ && !readyBatch_;
    const bool stop = stopping_;
    flushWanted_ = false;
    lock.unlock();

    const bool ok = WritePending(rows);
    // Accepted rows are marked before a batch is prepared; otherwise the same rows would be
    // selected and sent again.
    for (const auto& ids : accepted) MarkSent(ids);
    Prune(NowMs());
    // Only this thread fills the ready batch, and it was empty when the request was seen.
    if (wantBatch && db_ && unsentCount_ > 0) PrepareBatch();

    lock.lock();
    // Advanced even when the write failed, so that Flush does not wait forever; lastWriteOk_
    // carries the result.
    written_ = taken;
    answersApplied_ = answers;
    lastWriteOk_ = ok;
    // With no unsent rows the request stays set, and each later pass tries again until there is a
    // batch.
    if (readyBatch_) batchWanted_ = false;
    flushed_.notify_all();
    // The stop flag was copied together with the buffer, so this last pass has handled what was
    // recorded before it.
    if (stop) break;
  }
  lock.unlock();
  Close();
}

void EventStore::Open() {
  // A folder that cannot be made shows up as a failed open below, so this error is not looked at.
  std::error_code ignored;
  if (settings_.file.has_parent_path()) fs::create_directories(settings_.file.parent_path(), ignored);
  // The second attempt is reached only after a corrupt file has been moved aside.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int code = sqlite3_open_v2(settings_.file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string check;
    if (code == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      // WAL with synchronous=FULL: a written batch is one append and one fsync, and whole.
      code = Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
      if (code == SQLITE_OK) Scalar(db_, "PRAGMA quick_check", &check);
      // Damage is reported as result text, not as an error code, so it is turned into one that
      // takes the move-aside path.
      if (code == SQLITE_OK && check != "ok") code = SQLITE_CORRUPT;
      if (code == SQLITE_OK) code = Exec(db_, kSchema);
    }
    if (code == SQLITE_OK) {
      // Both counts are kept in memory from here on, so a pass need not query them to decide on
      // pruning or a batch.
      rowCount_ = Scalar(db_, "SELECT COUNT(*) FROM events");
      unsentCount_ = Scalar(db_, "SELECT COUNT(*) FROM events WHERE sent = 0");
      return;
    }
    // The message belongs to the connection and has to be read before Close.
    const std::string why = check.empty() || check == "ok" ? Describe(db_, code) : "integrity check: " + check;
    Close();
    if (attempt == 0 && IsCorruption(code)) {
      const engine::FileResult moved = engine::QuarantineFile(settings_.file);
      if (moved.ok()) {
        // A leftover write-ahead log must not be applied to the new database of the same name.
        fs::remove(settings_.file.string() + "-wal", ignored);
        fs::remove(settings_.file.string() + "-shm", ignored);
        engine::Log::Error("Analytics events: ", settings_.file.string(), " is corrupt (", why, "); moved it aside to ",
                           moved.path.string(), " and started a new one");
        continue;
      }
    }
    engine::Log::Error("Analytics events are not recorded: ", settings_.file.string(), " cannot be opened (", why, ")");
    // db_ is null here, so the worker goes on taking records but each database step returns early.
    return;
  }
}

bool EventStore::WritePending(std::vector<Pending>& rows) {
  // With nothing to write, the answer is whether the store is open, and Flush passes that on.
  if (rows.empty()) return db_ != nullptr;
  if (!db_) return false;
  sqlite3_stmt* insert = nullptr;
  // Takes the write lock up front, so a wait for another connection happens here rather than
  // midway through the rows. One failing row undoes the whole set.
  int code = Exec(db_, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK) {
    code = sqlite3_prepare_v2(db_,
                              "INSERT INTO events(time_ms, session, backend, kind, name, params) "
                              "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                              -1, &insert, nullptr);
  }
  std::string params;
  for (auto it = rows.begin(); code == SQLITE_OK && it != rows.end(); ++it) {
    // Text that is not UTF-8 is kept with replacement characters rather than lost.
    params = it->params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    sqlite3_bind_int64(insert, 1, it->timeMs);
    BindText(insert, 2, session_);
    BindText(insert, 3, it->backend);
    BindText(insert, 4, it->kind);
    BindText(insert, 5, it->name);
    BindText(insert, 6, params);
    code = sqlite3_step(insert);
    // A finished insert answers SQLITE_DONE; mapping it to SQLITE_OK lets the loop go on to the
    // next row.
    code = code == SQLITE_DONE ? SQLITE_OK : code;
    // The statement must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (code == SQLITE_OK) code = Exec(db_, "COMMIT");
  if (code != SQLITE_OK) {
    engine::Log::Error("Analytics events: ", rows.size(), " events not written to ", settings_.file.string(), " (",
                       Describe(db_, code), ")");
    // Some errors make SQLite roll back by itself; autocommit is off only while the transaction is
    // still open.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  }
  rowCount_ += static_cast<std::int64_t>(rows.size());
  unsentCount_ += static_cast<std::int64_t>(rows.size());
  return true;
}

void EventStore::MarkSent(const std::vector<std::int64_t>& ids) {
  if (!db_ || ids.empty()) return;
  sqlite3_stmt* update = nullptr;
  int code = Exec(db_, "BEGIN IMMEDIATE");
  // The test for sent = 0 makes the change count cover only rows that really switch. An id
  // reported twice, or pruned meanwhile, adds 0, which keeps unsentCount_ right.
  if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, "UPDATE events SET sent = 1 WHERE id = ?1 AND sent = 0", -1, &update, nullptr);
  std::int64_t marked = 0;
  for (auto it = ids.begin(); code == SQLITE_OK && it != ids.end(); ++it) {
    sqlite3_bind_int64(update, 1, *it);
    code = sqlite3_step(update);
    code = code == SQLITE_DONE ? SQLITE_OK : code;
    marked += sqlite3_changes(db_);
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  if (code == SQLITE_OK) code = Exec(db_, "COMMIT");
  if (code != SQLITE_OK) {
    // They stay unsent and go to the collector again; it sees their ids twice.
    engine::Log::Error("Analytics events: could not mark ", ids.size(), " events as sent (", Describe(db_, code), ")");
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return;
  }
  unsentCount_ -= marked;
}

void EventStore::Prune(std::int64_t nowMs) {
  if (!db_) return;
  std::int64_t dropped = 0;
  if (rowCount_ > static_cast<std::int64_t>(settings_.maxEvents)) {
    sqlite3_stmt* erase = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)", -1,
                           &erase, nullptr) == SQLITE_OK) {
      // Down to nine tenths of the bound, so a full store drops (and logs) now and then, not
      // with every write.
      const auto limit = static_cast<std::int64_t>(settings_.maxEvents);
      // With a bound of 100000 and 100050 rows this deletes 100050 - 100000 + 10000 = 10050,
      // leaving 90000.
      sqlite3_bind_int64(erase, 1, rowCount_ - limit + limit / 10);
      if (sqlite3_step(erase) == SQLITE_DONE) dropped = sqlite3_changes(db_);
    }
    sqlite3_finalize(erase);
    if (dropped > 0) {
      engine::Log::Warning("Analytics events: dropped the ", dropped, " oldest events (the store keeps at most ",
                           settings_.maxEvents, ")");
    }
  }
  std::int64_t expired = 0;
  // The next time starts at 0, so the first pass checks ages; after that the check runs at most
  // once a minute, as time_ms has no index.
  if (nowMs >= nextAgePruneMs_) {
    nextAgePruneMs_ = nowMs + kAgePruneEveryMs;
    sqlite3_stmt* erase = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM events WHERE time_ms < ?1", -1, &erase, nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(erase, 1, nowMs - static_cast<std::int64_t>(settings_.maxAgeSeconds * 1000));
      if (sqlite3_step(erase) == SQLITE_DONE) expired = sqlite3_changes(db_);
    }
    sqlite3_finalize(erase);
    if (expired > 0) {
      engine::Log::Warning("Analytics events: dropped ", expired, " events older than ",
                           settings_.maxAgeSeconds / 86400.0, " days");
    }
  }
  // Dropped rows may be sent or unsent, so both counts are read anew instead of being adjusted.
  if (dropped + expired > 0) {
    rowCount_ = Scalar(db_, "SELECT COUNT(*) FROM events");
    unsentCount_ = Scalar(db_, "SELECT COUNT(*) FROM events WHERE sent = 0");
  }
}

void EventStore::PrepareBatch() {
  sqlite3_stmt* select = nullptr;
  const std::string sql = engine::Concat("SELECT ", kColumns, " FROM events WHERE sent = 0 ORDER BY id LIMIT ?1");
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &select, nullptr) != SQLITE_OK) {
    sqlite3_finalize(select);
    return;
  }
  // A batch size of 0 would select nothing and leave the request open for good, so at least one
  // row is taken.
  sqlite3_bind_int64(select, 1, static_cast<std::int64_t>(std::max<std::size_t>(1, settings_.batchRows)));
  EventBatch batch;
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  while (sqlite3_step(select) == SQLITE_ROW) {
    StoredEvent row = ReadRow(select);
    batch.ids.push_back(row.id);
    // Parsing without exceptions yields a discarded value for bad text; an empty object then
    // stands in, so one such row does not hold back the batch.
    nlohmann::ordered_json params = nlohmann::ordered_json::parse(row.params, nullptr, false);
    if (params.is_discarded()) params = nlohmann::ordered_json::object();
    events.push_back({{"id", row.id},
                      {"time_ms", row.timeMs},
                      {"session", row.session},
                      {"backend", row.backend},
                      {"kind", row.kind},
                      {"name", row.name},
                      {"params", std::move(params)}});
  }
  sqlite3_finalize(select);
  if (batch.ids.empty()) return;
  batch.body = nlohmann::ordered_json{{"events", std::move(events)}}.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The mutex is held only for the hand-over, not while rows are read and the JSON is built.
  std::lock_guard lock(mutex_);
  readyBatch_ = std::move(batch);
}

void EventStore::Close() {
  if (db_) sqlite3_close_v2(db_);
  // A null handle is how the other worker methods know that there is no open store.
  db_ = nullptr;
}

std::vector<StoredEvent> EventStore::ReadLast(const fs::path& file, std::size_t count, std::string& error) {
  std::vector<StoredEvent> rows;
  std::error_code missing;
  // Checked first so that a missing file gets its own message instead of a general open error.
  if (!fs::is_regular_file(file, missing)) {
    error = engine::Concat("no events recorded yet (", file.string(), " does not exist)");
    return rows;
  }
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A store just made has no table yet.
    if (Scalar(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'events'") == 0) {
      sqlite3_close_v2(db);
      error = engine::Concat("no events recorded yet (", file.string(), " is empty)");
      return rows;
    }
    const std::string sql = engine::Concat("SELECT ", kColumns, " FROM events ORDER BY id DESC LIMIT ?1");
    code = sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
  }
  if (code == SQLITE_OK) {
    // A count above INT64_MAX would turn negative, which SQLite reads as no limit.
    sqlite3_bind_int64(select, 1, static_cast<std::int64_t>(std::min<std::size_t>(count, INT64_MAX)));
    while ((code = sqlite3_step(select)) == SQLITE_ROW) rows.push_back(ReadRow(select));
    code = code == SQLITE_DONE ? SQLITE_OK : code;
  }
  if (code != SQLITE_OK) {
    error = engine::Concat("cannot read ", file.string(), " (", Describe(db, code), ")");
    // Rows read before the failure are discarded, so an error comes with an empty list.
    rows.clear();
  }
  sqlite3_finalize(select);
  sqlite3_close_v2(db);
  // The query takes the newest rows by descending id; reversing puts the oldest first.
  std::reverse(rows.begin(), rows.end());
  return rows;
}

std::string EventStore::FormatTable(const std::vector<StoredEvent>& rows) {
  // Widths start at the length of the headings, so short values do not push the columns out of
  // line; two more are added as a gap.
  std::size_t backendWidth = 7;  // "backend"
  std::size_t nameWidth = 4;     // "name"
  for (const StoredEvent& row : rows) {
    backendWidth = std::max(backendWidth, row.backend.size());
    nameWidth = std::max(nameWidth, row.name.size());
  }
  std::ostringstream out;
  out << std::left << std::setw(20) << "time" << std::setw(static_cast<int>(backendWidth + 2)) << "backend"
      << std::setw(static_cast<int>(nameWidth + 2)) << "name" << "parameters\n";
  for (const StoredEvent& row : rows) {
    std::string params = row.params;
    // A property is stored as {"value": ...}; {"value":"gold"} prints as "user property = gold",
    // and a value that is not a string prints as the raw JSON.
    if (row.kind == "user_property") {
      const auto parsed = nlohmann::json::parse(row.params, nullptr, false);
      const auto value = parsed.is_object() ? parsed.find("value") : parsed.end();
      params = "user property = " + (value != parsed.end() && value->is_string() ? value->get<std::string>() : params);
    }
    out << std::setw(20) << LocalTime(row.timeMs) << std::setw(static_cast<int>(backendWidth + 2)) << row.backend
        << std::setw(static_cast<int>(nameWidth + 2)) << row.name << params << '\n';
  }
  return out.str();
}

}  // namespace platform
