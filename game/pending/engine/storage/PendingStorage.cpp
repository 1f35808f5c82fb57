/*
 * Implements file access and, on top of it, a settings store that works in memory. The
 * SettingsStore constructor reads the JSON file once; getters and setters then use only `values_`,
 * under `mutex_`. Changes reach the disk when Save writes the whole map back through
 * WriteFileAtomic, so a setter without a later Save does not alter the file.
 */
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/SettingsStore.h"

namespace engine {
namespace {
std::unique_ptr<SettingsStore>& Slot() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}
}  // namespace

FileText ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {"", "cannot open " + path.string()};
  std::ostringstream out;
  out << in.rdbuf();
  return {out.str(), ""};
}

// Writes the text to a sibling file, `settings.json.tmp` for `settings.json`, then renames it over
// the target. Being in the same folder lets the rename replace the target in one step, so a reader
// finds the old content or the new, not a mixture.
FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return {path, "cannot write " + temp.string()};
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The data is flushed before the rename so that a crash cannot leave the target's name on
  // unwritten content. fsync stands first in the expression so that it runs even after a short
  // write.
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  // On failure the target keeps its old content and only the temporary file is removed.
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(temp);
    return {path, "cannot write " + path.string()};
  }
  return {path, ""};
}

// A missing file, broken JSON or a top level that is not an object leaves the store empty, and
// getters then return their defaults.
SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  const FileText text = ReadFileText(file_);
  if (!text) return;
  const auto json = nlohmann::json::parse(text.text, nullptr, false);
  if (!json.is_object()) return;
  for (const auto& [key, value] : json.items()) {
    // The JSON type decides the held type: 2 becomes an int and 2.0 a float. Booleans, nulls,
    // arrays and objects are not taken in, so the next Save drops them.
    if (value.is_number_integer()) values_[key] = value.get<int>();
    else if (value.is_number_float()) values_[key] = value.get<float>();
    else if (value.is_string()) values_[key] = value.get<std::string>();
  }
}

SettingsStore& SettingsStore::Instance() {
  if (!Slot()) Slot() = std::make_unique<SettingsStore>(Paths::Data() / "settings.json");
  return *Slot();
}

// References obtained from Instance() dangle after this; the next call builds a new store from the
// file.
void SettingsStore::ResetInstance() { Slot().reset(); }

// The held type must match as well as the key: a value held as a float or string yields the
// default here.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}
void SettingsStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  values_[std::string(key)] = value;
}
float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : defaultValue;
}
void SettingsStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  values_[std::string(key)] = value;
}
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                : std::string(defaultValue);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_[std::string(key)] = std::string(value);
}
// Looks at the key alone, so it can be true while a getter of another type returns its default.
bool SettingsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}
void SettingsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}
void SettingsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
}
// The lock is held during the disk write too, so the saved map is one consistent state and other
// callers wait.
bool SettingsStore::Save() {
  std::lock_guard lock(mutex_);
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) std::visit([&, k = key](const auto& v) { json[k] = v; }, value);
  const FileResult result = WriteFileAtomic(file_, json.dump());
  if (!result) Log::Error(result.error);
  return result.ok();
}

}  // namespace engine
