#pragma once
// A headless game scene with every screen built as the game builds them, a fresh player
// record, the run's result in the scene's services, and helpers that click widgets through
// real pointer events.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "screens/AdRequests.h"
#include "screens/CanvasManager.h"
#include "screens/RunResult.h"
#include "screens/ScreenLayouts.h"
#include "tests/unit/game/GameFixture.h"

// Ads that answer as told, counting the requests.
class ScriptedAds : public AdRequests {
 public:
  bool succeed = true;
  int videos = 0;
  int interstitials = 0;
  Orbrook::Utils::RewardType lastReward = Orbrook::Utils::RewardType::Ruby;
  Item_Source lastSource = Item_Source::Others;
  void ShowVideoAds(int, Item_Source source, Orbrook::Utils::RewardType type, Callback ok, Callback failed) override {
    ++videos;
    lastReward = type;
    lastSource = source;
    Callback& run = succeed ? ok : failed;
    if (run) run();
  }
  void ShowIntertitial(int, Item_Source, Callback ok, Callback failed) override {
    ++interstitials;
    Callback& run = succeed ? ok : failed;
    if (run) run();
  }
};

class FixedRun : public RunResult {
 public:
  std::uint32_t score = 0;
  float progress = 0;
  [[nodiscard]] std::uint32_t scoreCur() const override { return score; }
  [[nodiscard]] float progressCur() const override { return progress; }
  [[nodiscard]] int GetProgresstion() const override { return progress >= 1 ? 1 : 0; }
  [[nodiscard]] int getTimePlay() const override { return 0; }
};

class ScreensFixture : public GameFixture {
 protected:
  ScreensFixture() {
    GameData::Load();
    screens::BuildGameScreens(app.World());
    app.RunFrames(1);
    app.World().Services().Provide<RunResult>(run);
  }

  // Puts the scripted ads in the scene's services (a scene without them has no ad layer).
  void ProvideAds() { app.World().Services().Provide<AdRequests>(ads); }

  [[nodiscard]] CanvasManager& Manager() { return *CanvasManager::Instance(); }
  template <class T>
  [[nodiscard]] T& Screen(UIType type) {
    return *Manager().Get<T>(type);
  }
  [[nodiscard]] UserData& User() { return *GameData::userData; }

  // Presses and releases the pointer on the centre of `object`'s rect.
  void Click(engine::GameObject& object) {
    const engine::CanvasRect r = engine::RectTransform::Of(object).CanvasRectangle();
    const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = at});
    app.RunFrames(1);
    app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = at});
    app.RunFrames(1);
  }
  void Click(engine::Button& button) { Click(button.GetGameObject()); }

  [[nodiscard]] int Notices(const std::string& text) const {
    int n = 0;
    engine::World& world = const_cast<testing_support::HeadlessApp&>(app).World();
    engine::GameObject* layer = world.Find("ScoreEffect");
    if (!layer) return 0;
    for (size_t i = 0; i < layer->ChildCount(); ++i) {
      engine::GameObject& child = layer->Child(i);
      if (!child.ActiveSelf()) continue;
      if (auto* label = child.GetComponentInChildren<engine::Label>(); label && label->text == text) ++n;
    }
    return n;
  }

  FixedRun run;
  ScriptedAds ads;
};
