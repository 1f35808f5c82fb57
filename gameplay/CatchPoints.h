#pragma once
// The reward of a catch, drawn over the court: the catch's points rise from the basket and
// fade ("+100"; a perfect in gold, with "PERFECT" from the fifth in a row), several at once
// when catches come quickly. On game time, so they stand still while paused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class CatchPoints : public engine::Component {
 public:
  static constexpr float kLife = 0.8f;  // seconds a reward shows
  static constexpr float kRise = 0.7f;  // world units it rises over its life
  int layer = 0;                        // world draw layer, over the balls

  CatchPoints() = default;
  CatchPoints(const CatchPoints&) = default;

  static constexpr float kSize = 0.28f;         // text size, world units
  static constexpr float kPerfectSize = 0.32f;  // a perfect's
  static constexpr float kPop = 1.25f;          // how big a reward lands, before it settles

  // A catch worth `points` at world position `at` (the basket's top).
  void Show(std::uint32_t points, bool perfect, bool onFire, engine::Vec2 at);
  // Half the widest `text` is drawn (about 0.72 em a letter of the bold font, as it lands).
  [[nodiscard]] static float HalfWidth(const std::string& text);
  // The rewards showing, newest last.
  struct Reward {
    std::string text;
    engine::Vec2 at;
    bool perfect = false;
    float age = 0;
  };
  [[nodiscard]] const std::vector<Reward>& Showing() const { return rewards_; }

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override { rewards_.clear(); }

 private:
  std::vector<Reward> rewards_;
};
