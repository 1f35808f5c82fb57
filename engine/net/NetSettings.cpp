/*
 * Holds one settings object for the whole process behind a mutex. Set repairs a copy field by
 * field and then stores it under the lock, and Current copies it out under the same lock, so a
 * reader never sees a half-written mix.
 */
#include "engine/net/NetSettings.h"

#include <cmath>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex& SettingsMutex() {
  static std::mutex mutex;
  return mutex;
}

NetSettings& Stored() {
  static NetSettings settings;
  return settings;
}

// The isfinite test turns away infinity as well as NaN.
bool Positive(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

NetSettings NetSettings::Current() {
  std::lock_guard lock(SettingsMutex());
  return Stored();
}

void NetSettings::Set(const NetSettings& settings) {
  const NetSettings defaults;
  NetSettings checked = settings;
  if (checked.maxBytes == 0) {
    Log::Warning("Net settings: maxBytes must be above 0; using ", defaults.maxBytes);
    checked.maxBytes = defaults.maxBytes;
  }
  if (!Positive(checked.stallSeconds)) {
    Log::Warning("Net settings: stallSeconds must be above 0; using ", defaults.stallSeconds);
    checked.stallSeconds = defaults.stallSeconds;
  }
  if (!Positive(checked.connectSeconds)) {
    Log::Warning("Net settings: connectSeconds must be above 0; using ", defaults.connectSeconds);
    checked.connectSeconds = defaults.connectSeconds;
  }
  if (checked.maxRedirects < 0) {
    Log::Warning("Net settings: maxRedirects must not be negative; using ", defaults.maxRedirects);
    checked.maxRedirects = defaults.maxRedirects;
  }
  // Locked only after the checks, so the warnings are logged without holding up readers.
  std::lock_guard lock(SettingsMutex());
  Stored() = std::move(checked);
}

}  // namespace engine
