/*
 * Filters the game's log lines: one static switch drops them all, otherwise the level decides
 * whether and how they reach the engine log.
 */
#include "framework/Development.h"

void Development::Log(std::string_view s, engine::LogLevel type) {
  if (!isActiveLog) return;
  switch (type) {
    case engine::LogLevel::Warning: engine::Log::Write(engine::LogLevel::Warning, s); break;
    case engine::LogLevel::Log: engine::Log::Write(engine::LogLevel::Log, s); break;
    case engine::LogLevel::Assert: break;
    default: engine::Log::Write(engine::LogLevel::Error, s); break;
  }
}

void Development::SetActiveLog(bool isActive) { isActiveLog = isActive; }
