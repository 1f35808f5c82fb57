/*
 * Logs through the game's own switchable front end while a hook on the engine log collects what
 * really gets through, then compares level and text line by line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/Development.h"

namespace {

TEST(Development, WritesByLevelUnlessSwitchedOff) {
  std::vector<std::string> lines;
  const int hook = engine::Log::AddHook([&](engine::LogLevel level, std::string_view m) {
    lines.push_back(std::string(engine::ToString(level)) + ": " + std::string(m));
  });
  Development::SetActiveLog(true);
  Development::Log("plain");
  Development::Log("careful", engine::LogLevel::Warning);
  // Assert messages are dropped even while logging is on, and Exception comes out as an error.
  Development::Log("never", engine::LogLevel::Assert);
  Development::Log("broken", engine::LogLevel::Exception);
  Development::SetActiveLog(false);
  Development::Log("silenced", engine::LogLevel::Error);
  // The switch is static, so it is put back on for later tests.
  Development::SetActiveLog(true);
  engine::Log::RemoveHook(hook);
  EXPECT_EQ(lines, (std::vector<std::string>{"info: plain", "warning: careful", "error: broken"}));
}

}  // namespace
