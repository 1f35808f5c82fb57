#pragma once
// A headless App in a fresh data folder with a fresh settings store, catalogue and record,
// the local clock pinned, and the engine log captured.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameData.h"
#include "game/LocalClock.h"
#include "game/RemoteRequest.h"
#include "platform/NotificationService.h"
#include "tests/support/HeadlessApp.h"

class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kNow = 63900000000.0;  // a fixed local time, in 2025

  GameFixture() {
    LocalClock::SetNowForTests(kNow);
    logHook_ = engine::Log::AddHook([this](engine::LogLevel level, std::string_view message) {
      log.push_back(std::string(engine::ToString(level)) + ": " + std::string(message));
    });
  }
  ~GameFixture() override {
    engine::Log::RemoveHook(logHook_);
    LocalClock::SetNowForTests(std::nullopt);
    engine::Reachability::SetOverride(std::nullopt);
  }

  [[nodiscard]] engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
  // The game restarted on the same data folder: a new App, with a fresh store, record and
  // catalogue (the old App's scene and hooks are gone).
  void Restart() { app.Restart(); }
  [[nodiscard]] int LogCount(const std::string& part) const {
    int n = 0;
    for (const auto& line : log) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  testing_support::HeadlessApp app;
  std::vector<std::string> log;

 private:
  int logHook_ = 0;
};
