#pragma once
// A headless App in a fresh data folder with the desktop service stand-ins in its scene's
// services (as the game scene has them), the song catalogue filled, and the engine log
// captured. Events() reads back what the back ends recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "framework/Development.h"
#include "game/GameData.h"
#include "platform/services/DesktopServices.h"
#include "services/DesktopFirebaseServices.h"
#include "services/DoOnMainThread.h"
#include "services/FirebaseManager.h"
#include "tests/support/HeadlessApp.h"

class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() {
    GameData::ResetCatalogue();
    Development::SetActiveLog(true);
    logHook_ = engine::Log::AddHook([this](engine::LogLevel level, std::string_view message) {
      std::lock_guard lock(logMutex_);
      log.push_back(std::string(engine::ToString(level)) + ": " + std::string(message));
    });
    MakeServices("");
  }
  ~ServicesFixture() override {
    engine::Log::RemoveHook(logHook_);
    Development::SetActiveLog(true);
  }

  // The scene's stand-ins, reading remote configuration and messages from `contentBaseUrl`
  // (replacing the earlier ones).
  void MakeServices(const std::string& contentBaseUrl) {
    desktop = &app.App().AddSubsystem<platform::DesktopServices>(
        app.App(), platform::DesktopServicesSettings{.dataDir = app.DataDir().Path(),
                                                     .contentBaseUrl = contentBaseUrl,
                                                     .settings = [] { return &engine::SettingsStore::Instance(); }});
    app.World().Services().Provide<platform::DesktopServices>(*desktop);
    app.World().Services().Emplace<FirebaseServices, DesktopFirebaseServices>(*desktop);
  }

  // Rows the back ends recorded, oldest first; only those of `backend` unless empty.
  std::vector<platform::StoredEvent> Events(const std::string& backend = "") {
    desktop->Store()->Flush();
    std::string error;
    std::vector<platform::StoredEvent> rows;
    for (auto& row : platform::EventStore::ReadLast(desktop->Store()->File(), 100000, error)) {
      if (backend.empty() || row.backend == backend) rows.push_back(std::move(row));
    }
    return rows;
  }
  // The events (not user properties) of `backend`.
  std::vector<platform::StoredEvent> EventsOf(const std::string& backend) {
    std::vector<platform::StoredEvent> rows;
    for (auto& row : Events(backend)) {
      if (row.kind == "event") rows.push_back(std::move(row));
    }
    return rows;
  }
  static nlohmann::ordered_json Params(const platform::StoredEvent& row) {
    return nlohmann::ordered_json::parse(row.params);
  }
  static std::vector<std::string> Keys(const platform::StoredEvent& row) {
    std::vector<std::string> keys;
    const nlohmann::ordered_json params = Params(row);
    for (const auto& item : params.items()) keys.push_back(item.key());
    return keys;
  }

  // Starts Firebase the game's way and runs frames until its analytics is on.
  void StartFirebaseAnalytics() {
    FirebaseManager* firebase = FirebaseManager::Instance();
    firebase->enableFirebaseRemoteConfig = false;
    firebase->enableFirebaseCloudMessage = false;
    (void)Orbrook::Utils::DoOnMainThread::Instance();
    firebase->Init();
    RunUntil([&] { return firebase->IsFirebaseAnalyticInitSuccess(); });
  }

  // Runs frames (and lets worker threads work) until `done` holds, at most about 5 s.
  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 2500 && !done(); ++i) {
      app.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  [[nodiscard]] int LogCount(const std::string& part) {
    std::lock_guard lock(logMutex_);
    int n = 0;
    for (const auto& line : log) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  [[nodiscard]] std::vector<std::string> Log() {
    std::lock_guard lock(logMutex_);
    return log;
  }

  testing_support::HeadlessApp app;
  platform::DesktopServices* desktop = nullptr;
  std::mutex logMutex_;
  std::vector<std::string> log;
  int logHook_ = 0;
};
