#pragma once
// GameFixture plus a game scene: a GameControl with a playing field, a basket and a shooter
// that count their calls, and the recording stand-ins of the other subsystems in the
// scene's services.
#include "engine/core/App.h"
#include "framework/MonoObjectGame.h"
#include "game/GameControl.h"
#include "tests/unit/game/GameFixture.h"
#include "tests/unit/game/RecordingHooks.h"

class CountingObject : public MonoObjectGame {
 public:
  int inits = 0;
  int updates = 0;
  int fixedUpdates = 0;
  void Init() override { ++inits; }
  void UpdateGame() override { ++updates; }
  void FixedUpdateGame() override { ++fixedUpdates; }
};

class SceneFixture : public GameFixture {
 protected:
  SceneFixture() { TickHooksEveryFrame(); }

  // The game restarted on the same data folder; the stand-ins go on counting its frames.
  void Restart() {
    GameFixture::Restart();
    TickHooksEveryFrame();
  }
  void TickHooksEveryFrame() {
    app.App().AddHook(engine::FramePhase::BeginFrame, [this] { hooks.Tick(); });
  }

  // Builds the scene as the game does; `played` stores "FirstPlay" first (not a first launch).
  GameControl& Build(bool played) {
    if (played) {
      Store().SetInt("FirstPlay", 1);
      Store().Save();
    }
    engine::World& world = app.World();
    engine::GameObject& field = world.CreateObject("Play");
    basket = &field.AddComponent<CountingObject>();
    shooter = &world.CreateObject("Human").AddComponent<CountingObject>();
    GameControl& control = world.CreateObject("GameControl").AddComponent<GameControl>();
    hooks.ProvideTo(world.Services());
    control.go_play = &field;
    control.basketControl = basket;
    control.humanControl = shooter;
    return control;
  }
  // Runs frames until the state is `state` (at most `limit` frames).
  bool RunUntil(GameControl& control, GameControl::GameState state, int limit = 600) {
    for (int i = 0; i < limit && control.stateCur != state; ++i) app.RunFrames(1);
    return control.stateCur == state;
  }

  RecordingHooks hooks;
  CountingObject* basket = nullptr;
  CountingObject* shooter = nullptr;
};
