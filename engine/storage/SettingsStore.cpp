#include "engine/storage/SettingsStore.h"

#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <system_error>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/AppReset.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// WAL with synchronous=FULL: a commit is one append and one fsync of the log, and it is on
// disk when Save returns (kill -9 and power cut alike).
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM kv WHERE key = ?1";
constexpr int kBusyTimeoutMs = 2000;

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return Concat(message, " [", code, ']');
}

// Runs one statement to completion; the first column of its first row goes to `firstRow`.
int Execute(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  bool first = true;
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW && first && firstRow) {
      const auto* text = sqlite3_column_text(statement, 0);
      *firstRow = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = first && code != SQLITE_ROW;
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

int Bind(sqlite3_stmt* statement, int index, const std::variant<int, float, std::string>& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int64(statement, index, *i);
  if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(statement, index, *f);
  const std::string& s = std::get<std::string>(value);
  return sqlite3_bind_text64(statement, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a prepared statement once with the key (and the value) bound as parameters.
int Run(sqlite3_stmt* statement, std::string_view key, const std::variant<int, float, std::string>* value) {
  int code = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (code == SQLITE_OK && value) code = Bind(statement, 2, *value);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool IsEmptyFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && fs::file_size(path, error) == 0 && !error;
}

bool HasContent(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

// Marks an App whose shutdown saves the store.
struct ShutdownSave : Subsystem {};

std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<SettingsStore>& InstanceSlot() {
  // The log's state is made first, so it is destroyed after the store, whose last save may log.
  [[maybe_unused]] static const bool logFirst = (static_cast<void>(Log::Verbosity()), true);
  static std::unique_ptr<SettingsStore> slot;
  return slot;
}

// Every App opens the store afresh, as a new process would; one still open is saved and
// closed first.
const AppReset reopenWithEveryApp{[] {
  std::lock_guard lock(InstanceMutex());
  InstanceSlot().reset();
}};

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { Open(); }

SettingsStore::~SettingsStore() {
  if (diskThread_.joinable()) {
    WaitForBackground();
    diskThread_.request_stop();
    diskWake_.notify_all();
    diskThread_.join();
  }
  if (saveOnClose_) Save();
  std::lock_guard lock(commitMutex_);
  Close();
}

void SettingsStore::StartDiskThread() {
  if (!diskThread_.joinable()) diskThread_ = std::jthread([this](std::stop_token stop) { RunDiskThread(stop); });
}

void SettingsStore::RunDiskThread(std::stop_token stop) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(diskMutex_);
      diskWake_.wait(lock, stop, [this] { return !diskJobs_.empty(); });
      if (diskJobs_.empty()) return;  // stopped with nothing left
      job = std::move(diskJobs_.front());
      diskJobs_.pop_front();
      diskBusy_ = true;
    }
    job();
    {
      std::lock_guard lock(diskMutex_);
      diskBusy_ = false;
      if (diskJobs_.empty()) diskIdle_.notify_all();
    }
  }
}

void SettingsStore::RunInBackground(std::function<void(SettingsStore&)> job) {
  auto ticket = std::make_shared<BackgroundWork::Ticket>(BackgroundWork::Begin());
  std::lock_guard lock(diskMutex_);
  StartDiskThread();
  diskJobs_.push_back([this, job = std::move(job), ticket] {
    job(*this);
    ticket->Done();
  });
  diskWake_.notify_one();
}

std::shared_future<bool> SettingsStore::SaveInBackground() {
  auto saved = std::make_shared<std::promise<bool>>();
  std::shared_future<bool> result = saved->get_future().share();
  RunInBackground([saved](SettingsStore& store) { saved->set_value(store.Save()); });
  return result;
}

void SettingsStore::WaitForBackground() {
  std::unique_lock lock(diskMutex_);
  diskIdle_.wait(lock, [this] { return diskJobs_.empty() && !diskBusy_; });
}

SettingsStore& SettingsStore::Instance() {
  std::lock_guard lock(InstanceMutex());
  std::unique_ptr<SettingsStore>& slot = InstanceSlot();
  const fs::path file = Paths::Data() / "settings.db";
  // The data folder changed under the same App (it could not be written): its own file.
  if (slot && slot->file_ != file) slot.reset();
  if (!slot) {
    slot = std::make_unique<SettingsStore>(file);
    slot->saveOnClose_ = true;
  }
  // The App saves and closes the store when it shuts down; a later use opens it again.
  if (App* app = App::Current(); app && !app->GetSubsystem<ShutdownSave>()) {
    app->AddSubsystem<ShutdownSave>();
    app->AddHook(FramePhase::Shutdown, [] {
      std::lock_guard hookLock(InstanceMutex());
      InstanceSlot().reset();
    });
    // Changes a failed save kept are tried again every few seconds while the game runs (a
    // full disk may get room again), not only at the next change.
    app->AddHook(FramePhase::BeginFrame, [app, nextTry = 0.0]() mutable {
      const double now = app->GetClock().UnscaledTime();
      if (now < nextTry) return;
      nextTry = now + kRetrySeconds;
      std::lock_guard hookLock(InstanceMutex());
      if (InstanceSlot() && InstanceSlot()->SaveFailing()) (void)InstanceSlot()->SaveInBackground();
    });
  }
  return *slot;
}

void SettingsStore::Open() {
  std::lock_guard commit(commitMutex_);
  std::lock_guard lock(mutex_);
  std::string why;
  OpenOutcome outcome = TryOpen(why, values_);
  if (outcome == OpenOutcome::NoRoom) {
    // Exclusive locking keeps the index in memory: the settings can be read, and saved once
    // there is room again. Another process cannot open the store meanwhile.
    Close();
    const std::string shared = why;
    outcome = TryOpen(why, values_, /*exclusive=*/true);
    if (outcome == OpenOutcome::Ready) {
      Log::Warning("Settings store ", file_.string(), " opened for this process alone (", shared,
                   ": the disk is full); saves wait for room");
    }
  }
  if (outcome == OpenOutcome::Corrupt) {
    values_.clear();
    if (!Quarantine(why, "started with empty settings")) return;
    outcome = TryOpen(why, values_);
  }
  if (outcome != OpenOutcome::Ready) {
    Close();
    Log::Error("Settings store ", file_.string(), " cannot be opened (", why,
               "); settings work for this run but are not saved");
  }
}

SettingsStore::OpenOutcome SettingsStore::TryOpen(std::string& why, ValueMap& loaded, bool exclusive) {
  std::error_code ignored;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);
  // SQLite takes an empty file for an empty database: say so rather than start afresh in
  // silence (a crash before the first commit, or a file cut to nothing).
  if (IsEmptyFile(file_) && !HasContent(fs::path(file_.string() + "-wal"))) {
    Log::Warning("Settings store ", file_.string(), " is empty (0 bytes) and holds no settings; starting with fresh settings");
  }
  int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const auto fail = [&](int failed) {
    why = Describe(db_, failed);
    if (IsCorruption(failed)) return OpenOutcome::Corrupt;
    return failed == SQLITE_IOERR_SHMSIZE || failed == SQLITE_IOERR_SHMOPEN || (failed & 0xff) == SQLITE_FULL
               ? OpenOutcome::NoRoom
               : OpenOutcome::Failed;
  };
  if (code != SQLITE_OK) {
    const OpenOutcome outcome = fail(code);
    Close();
    return outcome;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  std::string check;
  if (exclusive && (code = Execute(db_, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return fail(code);
  if ((code = Execute(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(code);
  if ((code = Execute(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(code);
  if ((code = Execute(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(code);
  if (check != "ok") {
    why = Concat("integrity check: ", check);
    return OpenOutcome::Corrupt;
  }
  const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  if (!readOnly && (code = Execute(db_, kSchema)) != SQLITE_OK) return fail(code);

  sqlite3_stmt* select = nullptr;
  code = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
  int skipped = 0;
  std::string binaryKeys;
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(select);
    if (code != SQLITE_ROW) break;
    const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(select, 1);
        if (number < INT32_MIN || number > INT32_MAX) ++skipped;
        else loaded.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
        break;
      }
      case SQLITE_FLOAT:
        loaded.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(select, 1))));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        loaded.insert_or_assign(std::move(key),
                                Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1)))));
        break;
      }
      case SQLITE_BLOB: {
        // Not what this store writes, but a string can hold any bytes: reading it as one
        // keeps it (a record written as binary by another tool is not dropped and replaced).
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
        binaryKeys += Concat(binaryKeys.empty() ? "" : ", ", key);
        loaded.insert_or_assign(std::move(key),
                                Value(std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1)))));
        break;
      }
      default: ++skipped;  // NULL: no value to keep
    }
  }
  sqlite3_finalize(select);
  if (code != SQLITE_DONE) return fail(code);
  if (skipped > 0) Log::Warning("Settings store ", file_.string(), ": ignored ", skipped, " values that are NULL or out of range");
  if (!binaryKeys.empty()) Log::Warning("Settings store ", file_.string(), ": read binary values as text: ", binaryKeys);

  if (readOnly) {
    why = "the file is read-only";
    return OpenOutcome::Failed;
  }
  if ((code = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK) return fail(code);
  if ((code = sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr)) != SQLITE_OK) return fail(code);
  return OpenOutcome::Ready;
}

bool SettingsStore::Quarantine(const std::string& why, std::string_view outcome) {
  // Moved while still open: closing first would make SQLite delete the write-ahead log,
  // which belongs to the damaged file and goes aside with it, named as SQLite names it. The
  // shared-memory index is rebuilt by SQLite and needs no keeping.
  FileResult moved = QuarantineFile(file_);
  const fs::path wal = file_.string() + "-wal";
  std::error_code error;
  if (moved.ok() && fs::is_regular_file(wal, error) && fs::file_size(wal, error) > 0 && !error) {
    fs::rename(wal, moved.path.string() + "-wal", error);
    if (error) moved.error = Concat("Cannot move aside ", wal.string(), ": ", error.message());
  }
  Close();
  if (!moved.ok()) {
    Log::Error("Settings store ", file_.string(), " is corrupt (", why, ") and cannot be moved aside (", moved.error,
               "); settings work for this run but are not saved");
    return false;
  }
  Log::Error("Settings store ", file_.string(), " is corrupt (", why, "); moved it aside to ", moved.path.string(),
             " and ", outcome);
  return true;
}

void SettingsStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SettingsStore::Commit(const Batch& batch, bool clear, const std::map<std::string, Value, std::less<>>* all, int& code,
                           std::string& why) {
  code = Execute(db_, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK && (all || clear)) code = Execute(db_, "DELETE FROM kv");
  if (all) {
    for (auto it = all->begin(); code == SQLITE_OK && it != all->end(); ++it) code = Run(upsert_, it->first, &it->second);
  } else {
    for (auto it = batch.begin(); code == SQLITE_OK && it != batch.end(); ++it) {
      code = it->second ? Run(upsert_, it->first, &*it->second) : Run(erase_, it->first, nullptr);
    }
  }
  if (code == SQLITE_OK) code = Execute(db_, "COMMIT");
  if (code == SQLITE_OK) return true;
  why = Describe(db_, code);
  if (!sqlite3_get_autocommit(db_)) Execute(db_, "ROLLBACK");
  return false;
}

bool SettingsStore::Save() {
  // One commit at a time; the values stay free for gets and sets while it writes.
  std::lock_guard commit(commitMutex_);
  Batch batch;
  bool clear = false;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty() && !clearPending_) return true;
    batch.swap(pending_);
    clear = std::exchange(clearPending_, false);
  }
  // What was not saved goes back, under anything set since.
  const auto keep = [&] {
    std::lock_guard lock(mutex_);
    if (clearPending_ && !clear) return;  // everything was deleted meanwhile
    for (auto& [key, value] : batch) pending_.try_emplace(key, std::move(value));
    clearPending_ = clearPending_ || clear;
  };
  if (!db_) {
    keep();
    if (!MarkFailing(true)) {
      Log::Error("Settings not saved: store ", file_.string(), " could not be opened; changes last only for this run");
    }
    return false;
  }
  int code = SQLITE_OK;
  std::string why;
  bool saved = Commit(batch, clear, nullptr, code, why);
  if (!saved && IsCorruption(code)) {
    // Memory holds every value, so the damaged file is set aside and all of them written anew.
    std::string openWhy;
    ValueMap fresh;  // the new file is empty
    if (Quarantine(why, "wrote the current settings to a new file") && TryOpen(openWhy, fresh) == OpenOutcome::Ready) {
      ValueMap all;
      {
        std::lock_guard lock(mutex_);
        all = values_;
      }
      saved = Commit(batch, clear, &all, code, why);
    } else {
      Close();
      why = openWhy.empty() ? why : openWhy;
    }
  }
  if (!saved) {
    keep();
    // Logged once until a save succeeds again: the retries would fill what little room is left.
    if (!MarkFailing(true)) {
      Log::Error("Settings not saved to ", file_.string(), " (", why, "); the changes are kept and tried again");
    }
    return false;
  }
  if (MarkFailing(false)) Log::Info("Settings saved to ", file_.string(), " again");
  return true;
}

bool SettingsStore::MarkFailing(bool failing) {
  std::lock_guard lock(mutex_);
  return std::exchange(saveFailing_, failing);
}

bool SettingsStore::SaveFailing() const {
  std::lock_guard lock(mutex_);
  return saveFailing_;
}

bool SettingsStore::Persistent() const {
  std::lock_guard lock(commitMutex_);
  return db_ != nullptr;
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void SettingsStore::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  pending_.insert_or_assign(std::string(key), value);
  values_.insert_or_assign(std::string(key), std::move(value));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* value = Find(key);
  const int* number = value ? std::get_if<int>(value) : nullptr;
  return number ? *number : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* value = Find(key);
  const float* number = value ? std::get_if<float>(value) : nullptr;
  return number ? *number : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* value = Find(key);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

bool SettingsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return Find(key) != nullptr;
}

void SettingsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  pending_.clear();
  clearPending_ = true;
}

}  // namespace engine
