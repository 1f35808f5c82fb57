#pragma once
// Starts the whole game headless on one data folder, as a new process would (static game
// state forgotten), with the recording stand-ins in place of the subsystems still missing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/SceneIndex.h"
#include "engine/net/Reachability.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "game/RemoteRequest.h"
#include "platform/NotificationService.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/unit/game/RecordingHooks.h"

// The game's own content loader and sound manager instead of the recording ones.
struct RealParts {
  bool content = false;
  bool sound = false;
};

class GameLaunch : public ::testing::Test {
 protected:
  ~GameLaunch() override {
    app.reset();
    engine::Reachability::SetOverride(std::nullopt);
    GameData::ResetForTests();
  }

  // `real`: which of the game's own parts replace the recording stand-ins.
  void Launch(const std::string& contentUrl = "", RealParts real = {}) {
    app.reset();
    engine::SettingsStore::ResetInstance();
    platform::NotificationService::ResetInstance();
    GameData::ResetForTests();
    if (!contentUrl.empty()) GameData::SetContentBaseUrl(contentUrl);
    GameControl::firstOpen = true;
    hooks.Register();
    hooks.calls.clear();
    if (real.content) GameHooks::SetContent(nullptr);
    if (real.sound) GameHooks::SetSound(nullptr);
    engine::AppSettings settings;
    settings.dataDir = data.Path();
    settings.assetsDir = assetsDir;
    app = std::make_unique<testing_support::HeadlessApp>(settings);
    app->App().AddHook(engine::FramePhase::BeginFrame, [this] { hooks.Tick(); });
    app::RegisterScenes(app->App());
    app->App().Scenes().LoadSceneNow(app::kStartScene);
  }

  // Runs frames until `done` holds (at most `frames`), sleeping `pace` of real time per frame
  // so that work on other threads (a download) gets real time to finish.
  template <class Done>
  bool RunUntil(Done done, int frames = 1200, std::chrono::microseconds pace = std::chrono::microseconds(0)) {
    for (int i = 0; i < frames && !done(); ++i) {
      app->RunFrames(1);
      if (pace.count() > 0) std::this_thread::sleep_for(pace);
    }
    return done();
  }
  bool RunUntilState(GameControl::GameState state) {
    return RunUntil([&] { return GameControl::Instance() && GameControl::Instance()->stateCur == state; });
  }

  testing_support::TempDir data;
  std::optional<std::filesystem::path> assetsDir;
  std::unique_ptr<testing_support::HeadlessApp> app;
  RecordingHooks hooks;
};
