/*
 * Getters read the store afresh and setters write and save at once, so separate views over one
 * store agree.
 */
#include "game/PlayerSettings.h"

#include <algorithm>

int PlayerSettings::ClampOffsetMs(int milliseconds) { return std::clamp(milliseconds, -kOffsetLimitMs, kOffsetLimitMs); }

// Clamped on reading too: a stored 900 comes back as 300.
int PlayerSettings::AudioOffsetMs() const { return ClampOffsetMs(store_.GetInt(kAudioOffset, 0)); }

int PlayerSettings::SetAudioOffsetMs(int milliseconds) {
  const int kept = ClampOffsetMs(milliseconds);
  store_.SetInt(kAudioOffset, kept);
  store_.Save();
  return kept;
}

bool PlayerSettings::Flag(std::string_view key, bool fallback) const {
  return store_.HasKey(key) ? store_.GetInt(key, fallback ? 1 : 0) != 0 : fallback;
}

void PlayerSettings::SetFlag(std::string_view key, bool on) {
  store_.SetInt(key, on ? 1 : 0);
  store_.Save();
}
