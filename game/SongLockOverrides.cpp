/*
 * Moves song locks between downloaded JSON, the live table GameData::LockBy and the settings
 * store. Parse only fills a list and touches neither the table nor the store; Apply then writes
 * that list to both. ApplyRemembered goes the other way, from store to table, using the same KeyOf
 * keys.
 */
#include "game/SongLockOverrides.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideText.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameData.h"

namespace {

// Reads through 64 bits so that 3000000000 is refused rather than cut to fit an int. A float such
// as 3.0 is refused too, and `out` changes only on success.
bool ReadInt(const nlohmann::json& object, const char* key, int& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  const auto wide = it->get<std::int64_t>();
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(wide);
  return true;
}

}  // namespace

std::string SongLockOverrides::KeyOf(int pos) { return engine::Concat("locky_", pos); }

// Use `out` only after true: when a malformed entry stops the read, it still holds the entries
// before it.
bool SongLockOverrides::Parse(std::string_view text, ClassLockByParent& out, std::string& error) {
  // The list is read on its own rather than pasted into a wrapper text, so that a crafted
  // file cannot add keys of its own around "array".
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!json.is_array()) {
    error = "not a JSON array";
    return false;
  }
  out.array.clear();
  for (size_t i = 0; i < json.size(); ++i) {
    const nlohmann::json& entry = json[i];
    ClassLockBy lock;
    if (!entry.is_object() || !ReadInt(entry, "pos", lock.pos) || !ReadInt(entry, "lockby", lock.lockby)) {
      error = engine::Concat("entry ", i, " is not an object with integer pos and lockby");
      return false;
    }
    if (const auto name = entry.find("name"); name != entry.end() && name->is_string()) lock.name = *name;
    // An integer outside the lock range, such as -2, costs only its own entry, whereas a malformed
    // entry ends the whole read.
    if (!IsLockValue(lock.lockby)) {
      engine::Log::Warning("netswish.json: entry ", i, " has lockby ", lock.lockby, ", not a lock; left out");
      continue;
    }
    out.array.push_back(std::move(lock));
  }
  return true;
}

void SongLockOverrides::Apply(const ClassLockByParent& overrides) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  bool stored = false;
  for (const ClassLockBy& lock : overrides.array) {
    // Parse does not check `pos` against the catalogue, so this test guards the indexing below.
    if (lock.pos < 0 || lock.pos >= static_cast<int>(GameData::LockBy.size())) continue;
    int& current = GameData::LockBy[lock.pos];
    if (current == lock.lockby) continue;
    const int previous = current;
    current = lock.lockby;
    const std::string key = KeyOf(lock.pos);
    // `previous` serves as the default, so a missing key counts as different. With 200 in the
    // table, 500 in the override and no key, GetInt gives 200 and 500 is stored; if 500 is already
    // stored, only the table changes.
    if (store.GetInt(key, previous) != lock.lockby) {
      engine::Log::Info("Ereka!!!!!!!!!! ", engine::OutsideText(lock.name));
      store.SetInt(key, lock.lockby);
      stored = true;
    }
  }
  // One save covers the whole list, since each save rewrites the file.
  if (stored) store.Save();
}

void SongLockOverrides::ApplyRemembered() {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  for (int i = 0; i < static_cast<int>(GameData::LockBy.size()); ++i) {
    const std::string key = KeyOf(i);
    if (!store.HasKey(key)) continue;
    const int remembered = store.GetInt(key, GameData::LockBy[i]);
    if (IsLockValue(remembered)) {
      GameData::LockBy[i] = remembered;
    } else {
      engine::Log::Warning("Song locks: the remembered ", key, " = ", remembered, " is not a lock; ignored");
    }
  }
}
