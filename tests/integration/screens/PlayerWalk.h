#pragma once
// The whole game as a player meets it: headless, offline, on a fresh data folder, with the
// songs built into the assets, song audio fetched from the built content-server folder, the
// real sound manager on the loop-back device and every screen as the game builds it. Steps
// a player takes go through pointer events on widgets found by path
// ("Canvas_End/Content/Home"), never through the screens' methods.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/window/Window.h"
#include "game/GameControl.h"
#include "game/UserData.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

class PlayerWalk : public ::testing::Test {
 protected:
  using State = GameControl::GameState;

  PlayerWalk();
  ~PlayerWalk() override;

  // Starts the game on this data folder as a new process would (the start scene first);
  // `window`: with an off-screen window, whose SDL events the game reads as from a real one
  // and which draws every frame (see DrawnWindow()).
  void Launch(bool window = false);
  // The off-screen window of such a launch; null otherwise.
  [[nodiscard]] engine::Window* DrawnWindow() const { return window_; }
  // A returning player: the record is stored and the first launch is behind them.
  void StoreReturningPlayer(const UserData& record);
  // The record as stored in the data folder (not the game's copy in memory).
  [[nodiscard]] UserData StoredRecord();

  // Runs frames until `done` holds or `seconds` of game time pass. Each frame sleeps
  // `pace` of real time, for work on other threads (reading and decoding a song).
  bool RunUntil(const std::function<bool()>& done, double seconds,
                std::chrono::microseconds pace = std::chrono::microseconds(0));
  bool RunUntilState(State state, double seconds = 30);
  // From a song's start to its tutorial: the loads run on worker threads.
  bool RunUntilLoaded();
  void RunSeconds(double seconds);

  // The active object at `path` ("Root/Child/..."), or nullptr.
  [[nodiscard]] engine::GameObject* At(std::string_view path) const;
  // Presses and releases the pointer on the object at `path`, scrolling its list with the
  // wheel first when it is out of view. Fails the test when it is not shown or something
  // else lies on top of it there.
  void Click(std::string_view path);
  // A finger slide on the court, from `fromX` to `toX` reference pixels, over a few frames.
  void Slide(float fromX, float toX);
  void Press(float x);
  void Release(float x);

  // Whether the full-screen fade cover hides the display (fully or in part).
  [[nodiscard]] bool CoverShown() const;
  // Notices on screen with this text.
  [[nodiscard]] int Notices(const std::string& text) const;
  [[nodiscard]] GameControl& Game() const { return *GameControl::Instance(); }
  [[nodiscard]] bool InState(State state) const {
    return GameControl::Instance() && GameControl::Instance()->stateCur == state;
  }

  testing_support::TempDir data;
  std::unique_ptr<testing_support::HeadlessApp> app;
  engine::Window* window_ = nullptr;
};
