#pragma once
// Applies the song-lock overrides published on the content server (a JSON array of
// {"name", "pos", "lockby"}) to GameData::LockBy, and remembers each one in the settings
// store as "locky_<pos>" so that it applies again when a later download fails.
#include <string_view>

#include "game/ClassLockByParent.h"

class SongLockOverrides {
 public:
  // Reads the downloaded list; false (and `error`) when it is not an array of override
  // objects with integer `pos` and `lockby`.
  [[nodiscard]] static bool Parse(std::string_view text, ClassLockByParent& out, std::string& error);
  // Applies the entries that differ from the current table; remembers the new ones.
  static void Apply(const ClassLockByParent& overrides);
  // Applies every remembered override.
  static void ApplyRemembered();

  [[nodiscard]] static std::string KeyOf(int pos);
};
