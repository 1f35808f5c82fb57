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
// Nothing here throws. Calls are serialised by a lock, so any thread may use a store.
#include <filesystem>
#include <map>
#include <mutex>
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

  // Whether changes can reach the disk (false after the file could not be opened).
  [[nodiscard]] bool Persistent() const;
  // The last save failed and its changes wait. The game's store tries them again every
  // kRetrySeconds of real time while an App runs.
  [[nodiscard]] bool SaveFailing() const;
  static constexpr double kRetrySeconds = 5;
  [[nodiscard]] const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  // Failed: could not be opened; NoRoom: an I/O error of a disk with no space left (SQLite
  // could not make its shared-memory index), which opening without it may get round.
  enum class OpenOutcome { Ready, Corrupt, Failed, NoRoom };

  void Open();
  // `exclusive`: this connection alone, which needs no shared-memory file beside the store.
  OpenOutcome TryOpen(std::string& why, bool exclusive = false);
  bool Quarantine(const std::string& why, std::string_view outcome);
  void Close();
  bool Commit(bool rewriteAll, int& code, std::string& why);
  void Set(std::string_view key, Value value);
  [[nodiscard]] const Value* Find(std::string_view key) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  // Keys changed since the last save: the new value, or nullopt for a deletion.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool clearPending_ = false;
  bool saveOnClose_ = false;
  bool saveFailing_ = false;
};

}  // namespace engine
