#pragma once
// A song fetch's progress shown on the waiting overlay, through the scene's screen service
// (found at each call, so a test's stand-in for the screens sees it too).
#include "audio/MusicLoadProgress.h"
#include "engine/scene/World.h"
#include "game/ScreenHooks.h"

namespace app {

class WaitingProgress final : public MusicLoadProgress {
 public:
  explicit WaitingProgress(engine::World& world) : world_(world) {}
  void SetProgress(float ratio) override {
    if (ScreenHooks* screens = world_.Services().Find<ScreenHooks>()) screens->WaitingSetProgress(ratio);
  }

 private:
  engine::World& world_;
};

}  // namespace app
