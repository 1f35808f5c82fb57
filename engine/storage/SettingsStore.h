#pragma once
// The persistent key-value store of settings: int, float and string values in one SQLite
// file. Every value keeps the type it was set with; asking for another type answers the
// default. Sets are visible to gets at once and reach the disk only at Save, which writes
// every change since the previous save in one durable transaction (a crash loses the
// unsaved changes, never half of a save).
//
// A file SQLite finds corrupt is moved aside as `<name>.corrupt-YYYYMMDD-HHMMSS` and the
// store starts empty. When the file cannot be opened or written (read-only, full disk) the
// values still work in memory for this run and Save answers false; nothing is deleted. On a
// disk too full for SQLite's shared-memory file the store is opened for this process alone,
// so what it holds is still read.
//
// Saves may also run in the background, on the store's own disk thread (SaveInBackground,
// RunInBackground): in the order asked for, each still one durable transaction, while gets
// and sets go on (a commit holds only its own lock, not the values'). A store being closed
// finishes its background work first.
//
// Nothing here throws. Calls are serialised by a lock, so any thread may use a store.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  // Opens the file, creating it (and its folder) when missing.
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The game's store, Paths::Data()/"settings.db", opened on first use. The App current at
  // opening saves pending changes and closes it when it shuts down (a later use opens it
  // again); a new App opens it afresh, as a new process would; process exit saves it too.
  [[nodiscard]] static SettingsStore& Instance();

  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);

  [[nodiscard]] bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every change since the last save in one transaction. True when there was
  // nothing to save or it is on disk; false (and an error in the log) otherwise, in which
  // case the changes are kept and the next Save tries them again.
  bool Save();
  // Save on the store's disk thread, after whatever was asked of it before. The future says
  // whether it is on disk, once it is (reading it waits for the commit). On a simulated
  // clock the next frame waits for it (BackgroundWork).
  std::shared_future<bool> SaveInBackground();
  // Runs `job` on the store's disk thread, in order with the background saves (a file write
  // that must land before a key saying it is there). `job` gets this store.
  void RunInBackground(std::function<void(SettingsStore&)> job);
  // Blocks until the background work asked for so far is done.
  void WaitForBackground();

  // Whether changes can reach the disk (false after the file could not be opened).
  [[nodiscard]] bool Persistent() const;
  // The last save failed and its changes wait. The game's store tries them again every
  // kRetrySeconds of real time while an App runs.
  [[nodiscard]] bool SaveFailing() const;
  static constexpr double kRetrySeconds = 5;
  [[nodiscard]] const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  using ValueMap = std::map<std::string, Value, std::less<>>;
  // Keys changed: the new value, or nullopt for a deletion.
  using Batch = std::map<std::string, std::optional<Value>, std::less<>>;
  // Failed: could not be opened; NoRoom: an I/O error of a disk with no space left (SQLite
  // could not make its shared-memory index), which opening without it may get round.
  enum class OpenOutcome { Ready, Corrupt, Failed, NoRoom };

  void Open();
  // Opens the file; its values go to `loaded`. `exclusive`: this connection alone, which
  // needs no shared-memory file beside the store.
  OpenOutcome TryOpen(std::string& why, ValueMap& loaded, bool exclusive = false);
  bool Quarantine(const std::string& why, std::string_view outcome);
  // Sets whether saves are failing; answers whether they were.
  bool MarkFailing(bool failing);
  void Close();
  // Writes `batch` (after emptying the table when `clear`), or all of `all` when given.
  bool Commit(const Batch& batch, bool clear, const ValueMap* all, int& code, std::string& why);
  void Set(std::string_view key, Value value);
  [[nodiscard]] const Value* Find(std::string_view key) const;

  void StartDiskThread();
  void RunDiskThread(std::stop_token stop);

  std::filesystem::path file_;
  // Held by a commit (and by opening and closing): what touches the file and db_.
  mutable std::mutex commitMutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  mutable std::mutex mutex_;
  ValueMap values_;
  Batch pending_;  // changed since the last save
  bool clearPending_ = false;
  bool saveOnClose_ = false;
  bool saveFailing_ = false;

  std::mutex diskMutex_;
  std::condition_variable_any diskWake_;
  std::condition_variable diskIdle_;
  std::deque<std::function<void()>> diskJobs_;
  bool diskBusy_ = false;
  std::jthread diskThread_;  // started by the first background job; joined before closing
};

}  // namespace engine
