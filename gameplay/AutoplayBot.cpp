#include "gameplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "game/GameControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/BallControl.h"
#include "gameplay/FlightPredictor.h"
#include "gameplay/SlideInputControl.h"

void AutoplayBot::Watch(BallCreatorControl& spawner) {
  if (settings_.seed) random_.seed(*settings_.seed);
  spawner_ = &spawner;
  auto previous = spawner.onLaunch;
  // The spawner may outlive this bot: the hook holds it weakly.
  spawner.onLaunch = [self = engine::Ref<AutoplayBot>(this), previous](const BallCreatorControl::Launch& launch) {
    if (previous) previous(launch);
    if (AutoplayBot* bot = self.Get()) bot->Learn(launch);
  };
}

void AutoplayBot::Learn(const BallCreatorControl::Launch& launch) {
  const FlightPredictor::Landing landing = FlightPredictor::PredictBall(launch.position, launch.velocity);
  if (!landing.reached) return;
  const double now = engine::Time::time();
  Target target{.ball = launch.ball, .noticeAt = now, .arriveAt = now + landing.seconds, .x = landing.x};
  if (settings_.kind == BotKind::Human) {
    if (std::uniform_real_distribution<float>(0, 1)(random_) < settings_.lapseChance) return;
    target.noticeAt += settings_.reactionSeconds;
    target.x += std::normal_distribution<float>(0, settings_.aimNoise)(random_);
  }
  targets_.push_back(target);
}

void AutoplayBot::Send(engine::PointerPhase phase, float x) {
  engine::App* app = engine::App::Current();
  if (!app) return;
  pointerX_ = x;
  app->GetInput().PushPointer({.phase = phase, .pointerId = 1, .position = {x, 900}});
  if (phase == engine::PointerPhase::Down) down_ = true;
  if (phase == engine::PointerPhase::Up) down_ = false;
}

const AutoplayBot::Target* AutoplayBot::NextTarget(double now) const {
  const Target* best = nullptr;
  for (const Target& t : targets_) {
    if (t.noticeAt > now || t.arriveAt < now - 0.05) continue;
    if (const auto* ball = t.ball ? t.ball->GetComponent<BallControl>() : nullptr; !ball || ball->isDie) continue;
    if (!best || t.arriveAt < best->arriveAt) best = &t;
  }
  return best;
}

void AutoplayBot::Update() {
  ++frame_;
  const double now = engine::Time::time();
  std::erase_if(targets_, [now](const Target& t) { return !t.ball || t.arriveAt < now - 1.0; });
  const float centre = SlideInputControl::kReferenceWidth / 2;
  if (!down_) {
    // Press (again) in the middle of the play area; the next frame slides.
    Send(engine::PointerPhase::Down, centre);
    regrab_ = false;
    return;
  }
  BasketControl* basket = spawner_ ? spawner_->basket.Get() : nullptr;
  const SlideInputControl* slide = SlideInputControl::Instance();
  if (!basket || !slide) return;
  if (basket->isDie) return;

  float goal = pointerX_;
  GameControl* game = GameControl::Instance();
  const bool tutorial = game && game->stateCur == GameControl::GameState::Tutorial;
  if (tutorial) {
    goal = pointerX_ + 2;  // a short slide right leaves the tutorial
  } else if (const Target* target = NextTarget(now)) {
    // Where the basket is heading once it has read the slide it has not seen yet (this
    // frame's Update order is not fixed), and where it should go, inside its reach.
    const float heading = basket->to + (slide->valueX_delta - basket->valueX_deltaCur) /
                                           BasketControl::kSlideUnitsPerWorldUnit;
    const float aim = std::clamp(target->x, basket->left, basket->right);
    goal = pointerX_ + (aim - std::clamp(heading, basket->left, basket->right)) * BasketControl::kSlideUnitsPerWorldUnit;
  }
  if (settings_.kind == BotKind::Human) {
    const float reach = settings_.dragSpeed * static_cast<float>(engine::Time::deltaTime());
    goal = std::clamp(goal, pointerX_ - reach, pointerX_ + reach);
  }
  if (goal < 8 || goal > SlideInputControl::kReferenceWidth - 8) {
    // Out of room on the screen: lift the finger and press again in the middle.
    Send(engine::PointerPhase::Up, pointerX_);
    regrab_ = true;
    return;
  }
  if (goal != pointerX_) Send(engine::PointerPhase::Move, goal);
}
