#pragma once
// Static state that lives for a run of the game (the settings store, the player record, the
// catalogue...) starts fresh with every App made, as with every process: a test that makes a
// new App restarts the game. The owner of such state declares once, at program start, how to
// forget it; each App runs every declared reset when it is made, before anything else.
//
//   namespace { const engine::AppReset forgetRecord{[] { GameData::userData.reset(); }}; }
//
// Resets run in the order they were declared; they must not need an App.
#include <functional>

namespace engine {

class AppReset {
 public:
  explicit AppReset(std::function<void()> forget);
  AppReset(const AppReset&) = delete;
  AppReset& operator=(const AppReset&) = delete;

  // Called by the App constructor.
  static void RunAll();
};

}  // namespace engine
