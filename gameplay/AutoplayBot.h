#pragma once
// Plays a run through the same pointer events a player makes: it presses on the play area,
// slides right to leave the tutorial, then drags so the basket waits under each ball where
// the ball's launch state says it will come down. It never moves the basket itself.
//
//   perfect: aims at the centre of every ball the moment it is launched;
//   human:   notices a ball only after a reaction delay, drags at a limited speed, aims
//            with some noise and now and then loses track of a ball, so it misses some.
// Its random draws come from the run's seed (or a seed of its own), so a run is repeatable.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/RandomStream.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "gameplay/BallCreatorControl.h"

enum class BotKind { Perfect, Human };

struct BotSettings {
  BotKind kind = BotKind::Perfect;
  std::optional<std::uint32_t> seed;  // unset: the run's seed decides
  float reactionSeconds = 0.35f;  // human: time before a launched ball is noticed
  float dragSpeed = 520;         // human: reference pixels per second
  float aimNoise = 0.3f;         // human: standard deviation of the aim, world units
  float lapseChance = 0.08f;     // human: share of balls it never notices
};

class AutoplayBot : public engine::Component {
 public:
  explicit AutoplayBot(BotSettings settings = {}) : settings_(settings) {}
  AutoplayBot(const AutoplayBot&) = default;

  // Learns each ball's launch from the spawner (after any other watcher).
  void Watch(BallCreatorControl& spawner);

 protected:
  void Update() override;

 private:
  struct Target {
    engine::Ref<engine::GameObject> ball;
    double noticeAt = 0;  // game time at which the bot reacts
    double arriveAt = 0;  // game time at which the ball reaches the catch height
    float x = 0;
  };
  void Learn(const BallCreatorControl::Launch& launch);
  void Send(engine::PointerPhase phase, float x);
  [[nodiscard]] const Target* NextTarget(double now) const;

  BotSettings settings_;
  engine::Ref<BallCreatorControl> spawner_;  // its basket is the one the bot drives
  engine::RandomStream random_{"bot"};
  std::vector<Target> targets_;
  float pointerX_ = 375;
  bool down_ = false;
  int frame_ = 0;
  bool regrab_ = false;
};
