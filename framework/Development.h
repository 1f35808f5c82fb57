#pragma once
// The game's switchable log: the content diagnostics, the ad and the service code write their
// step-by-step lines through it, and service start-up can silence it from the build settings.
// Lines written straight to the engine log are never silenced.
#include <string_view>

#include "engine/core/Log.h"

class Development {
 public:
  // Writes `s` at level `type` unless the log is switched off. Assert lines are never
  // written; Error, Exception and unknown levels are written as errors.
  static void Log(std::string_view s, engine::LogLevel type = engine::LogLevel::Log);
  static void SetActiveLog(bool isActive);

  static inline bool isActiveLog = true;
};
