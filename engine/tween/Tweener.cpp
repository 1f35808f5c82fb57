/*
 * Moves a fraction between 0 and 1 in either direction and passes its eased value to Apply and
 * onUpdate. Play registers the component with the runner, whose Step calls then drive it.
 * Disabling unregisters it but keeps its playing state, so enabling resumes where it stopped.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {
// Frame times summed in binary floating point miss exact decimals: 0.1 + 0.1 + 0.1 < 0.3.
constexpr double kEpsilon = 1e-9;
}  // namespace

void Tweener::Play(bool forward) {
  // Reversing a tween in mid-play neither waits for the delay again nor moves the fraction.
  if (!playing_) delayLeft_ = delay;
  forward_ = forward;
  playing_ = true;
  if (IsActiveAndEnabled()) Register();
}

void Tweener::ResetToBeginning() {
  playing_ = false;
  fraction_ = 0;
  Sample();
}

void Tweener::SetFraction(float fraction) {
  fraction_ = std::clamp(fraction, 0.0f, 1.0f);
  Sample();
}

void Tweener::Step(double deltaTime) {
  if (!playing_ || !IsActiveAndEnabled()) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= deltaTime;
    if (delayLeft_ > kEpsilon) return;
    // With 0.01 s of delay left and a 0.016 s frame, 0.006 s goes to the tween.
    deltaTime = std::max(0.0, -delayLeft_);  // the part of this frame after the delay
    delayLeft_ = 0;
  }
  const double step = duration > 0 ? deltaTime / duration : 1.0;
  double next = fraction_ + (forward_ ? step : -step);
  if (next > 1 - kEpsilon) next = 1;
  if (next < kEpsilon) next = 0;
  fraction_ = static_cast<float>(next);
  const bool finished = forward_ ? next >= 1 : next <= 0;
  // Cleared before the callbacks, so a Play called from one of them stays in effect.
  if (finished) playing_ = false;
  Sample();
  if (finished && onFinished) {
    auto call = onFinished;  // it may replace itself
    call();
  }
}

void Tweener::Sample() {
  const float eased = EaseValue(ease, fraction_);
  Apply(eased);
  if (onUpdate) onUpdate(eased);
}

void Tweener::OnEnable() {
  if (playing_) Register();
}

void Tweener::OnDisable() { Unregister(); }

void Tweener::OnDestroy() { Unregister(); }

void Tweener::Register() {
  if (registered_) return;
  if (App* app = App::Current()) {
    TweenRunner::Of(*app).Register(*this);
    registered_ = true;
  }
}

void Tweener::Unregister() {
  if (!registered_) return;
  registered_ = false;
  if (App* app = App::Current()) {
    // Looks the runner up without Of, which would add one just to unregister from it.
    if (auto* runner = app->GetSubsystem<TweenRunner>()) runner->Unregister(*this);
  }
}

}  // namespace engine
