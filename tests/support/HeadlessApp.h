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
  ~HeadlessApp();

  [[nodiscard]] engine::App& App() { return *app_; }
  [[nodiscard]] engine::World& World() { return app_->GetWorld(); }
  [[nodiscard]] const TempDir& DataDir() const { return dataDir_; }
  void RunFrames(int count);
  // Runs frames until `seconds` of unscaled simulated time have passed.
  void RunSeconds(double seconds);

 private:
  TempDir dataDir_;
  std::unique_ptr<engine::App> app_;
};

}  // namespace testing_support
