#pragma once
// Applies the song-lock overrides published on the content server (a JSON array of
// {"name", "pos", "lockby"}) to GameData::LockBy, and remembers each one in the settings
// store as "locky_<pos>" so that it applies again when a later download fails.
#include <string_view>

#include "game/ClassLockByParent.h"

class SongLockOverrides {
 public:
  // The longest time lock taken from outside: ten years, in seconds. A lock is -1 (video),
  // 0 (free), a price up to 1000 or a time lock up to this.
  static constexpr int kLongestTimeLock = 10 * 365 * 24 * 3600;
  [[nodiscard]] static bool IsLockValue(int lockby) { return lockby >= -1 && lockby <= kLongestTimeLock; }

  // Reads the downloaded list; false (and `error`) when it is not an array of override
  // objects with integer `pos` and `lockby`. An entry whose `lockby` is not a lock value is
  // left out, with a warning.
  [[nodiscard]] static bool Parse(std::string_view text, ClassLockByParent& out, std::string& error);
  // Applies the entries that differ from the current table; remembers the new ones.
  static void Apply(const ClassLockByParent& overrides);
  // Applies every remembered override; a remembered value that is not a lock value is
  // ignored (the built-in lock stays), with a warning.
  static void ApplyRemembered();

  [[nodiscard]] static std::string KeyOf(int pos);
};
