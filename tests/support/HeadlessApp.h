#pragma once
// An App on the simulated clock with a fresh temporary data folder, for tests that drive
// the engine frame by frame.
#include <memory>

#include "engine/core/App.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class HeadlessApp {
 public:
  explicit HeadlessApp(engine::AppSettings settings = {});

  // The game restarted as a new process would: the App shuts down (saving what the game
  // saves on quit) and a new one starts on the same folders. Hooks and objects of the old
  // App are gone.
  void Restart();

  [[nodiscard]] engine::App& App() { return *app_; }
  [[nodiscard]] engine::World& World() { return app_->GetWorld(); }
  [[nodiscard]] const TempDir& DataDir() const { return dataDir_; }
  void RunFrames(int count);
  // Runs frames until `seconds` of unscaled simulated time have passed.
  void RunSeconds(double seconds);

 private:
  TempDir dataDir_;
  engine::AppSettings settings_;
  std::unique_ptr<engine::App> app_;
};

}  // namespace testing_support
