#pragma once
// Starts the whole game headless on one data folder, as a new process would (static game
// state forgotten): the game scene is built as the game builds it, then the recording
// stand-ins take the place of the subsystems the test does not want real.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/GameScene.h"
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
#include "tests/unit/game/ScriptedRequests.h"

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
  }

  // `real`: which of the game's own parts replace the recording stand-ins.
  void Launch(const std::string& contentUrl = "", RealParts real = {}) {
    app.reset();
    hooks.calls.clear();
    engine::AppSettings settings;
    settings.dataDir = data.Path();
    settings.assetsDir = assetsDir;
    app = std::make_unique<testing_support::HeadlessApp>(settings);
    if (!contentUrl.empty()) GameData::SetContentBaseUrl(contentUrl);
    app->App().AddHook(engine::FramePhase::BeginFrame, [this] { hooks.Tick(); });
    app::RegisterScenes(app->App());
    app->App().Scenes().Register(app::kGameScene, "Game", [this, real](engine::World& world) {
      app::BuildGameScene(world);
      engine::SceneServices& services = world.Services();
      services.Provide<ScreenHooks>(hooks);
      services.Provide<GameplayHooks>(hooks);
      services.Provide<AnalyticsHooks>(hooks);
      if (!real.content) services.Provide<ContentHooks>(hooks);
      if (!real.sound) services.Provide<SoundHooks>(hooks);
      if (remote.answer) services.Provide<RemoteRequestSource>(remote);
    });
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
  RecordingHooks hooks;  // the stand-ins outlive the app whose scenes they serve
  ScriptedRequests remote;  // set `answer` before a game scene is built to script its requests
  std::unique_ptr<testing_support::HeadlessApp> app;
};
