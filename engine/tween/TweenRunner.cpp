/*
 * Steps two kinds of tween from one AfterUpdate hook: value tweens, held here by id, and
 * registered Tweener components, held as plain pointers. Advance handles the value tweens first,
 * then calls Step on each component. Callbacks can change either list during the pass, so ids are
 * looked up afresh and unregistered components leave a null slot until the end.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/tween/Tweener.h"

namespace engine {

TweenRunner::TweenRunner(App& app) : app_(app) {
  hookId_ = app_.AddHook(FramePhase::AfterUpdate, [this] { Advance(app_.GetClock().DeltaTime()); });
}

// The hook captures this, so it must not outlive the runner.
TweenRunner::~TweenRunner() { app_.RemoveHook(hookId_); }

TweenRunner& TweenRunner::Of(App& app) {
  if (auto* runner = app.GetSubsystem<TweenRunner>()) return *runner;
  return app.AddSubsystem<TweenRunner>(app);
}

TweenRunner& TweenRunner::Current() { return Of(*App::Current()); }

TweenId TweenRunner::Start(ValueTweenSpec spec, Component* owner) {
  const TweenId id = nextId_++;
  // The owned flag tells a tween started without an owner from one whose owner has since been
  // destroyed, as both have an empty Ref.
  values_.push_back({id, std::move(spec), owner != nullptr, Ref<Component>(owner)});
  return id;
}

void TweenRunner::Cancel(TweenId id) {
  std::erase_if(values_, [id](const ValueTween& t) { return t.id == id; });
}

bool TweenRunner::IsRunning(TweenId id) const {
  return std::any_of(values_.begin(), values_.end(), [id](const ValueTween& t) { return t.id == id; });
}

void TweenRunner::Register(Tweener& tweener) {
  if (std::find(tweeners_.begin(), tweeners_.end(), &tweener) == tweeners_.end()) tweeners_.push_back(&tweener);
}

void TweenRunner::Unregister(Tweener& tweener) {
  const auto it = std::find(tweeners_.begin(), tweeners_.end(), &tweener);
  if (it != tweeners_.end()) *it = nullptr;  // compacted after the pass, so a tween may stop itself
}

void TweenRunner::Advance(double deltaTime) {
  // Callbacks may start or cancel tweens: step over ids taken before the pass.
  std::vector<TweenId> ids;
  ids.reserve(values_.size());
  for (const ValueTween& t : values_) ids.push_back(t.id);
  for (TweenId id : ids) {
    auto it = std::find_if(values_.begin(), values_.end(), [id](const ValueTween& t) { return t.id == id; });
    if (it == values_.end()) continue;
    if (it->owned && !it->owner) {
      values_.erase(it);
      continue;
    }
    it->elapsed += deltaTime;
    const ValueTweenSpec& spec = it->spec;
    // Frame times summed in binary floating point miss exact decimals: allow for it.
    constexpr double kEpsilon = 1e-9;
    const double active = it->elapsed - spec.delay;
    if (active < -kEpsilon) continue;
    // A duration of zero or less finishes on the first pass after the delay and avoids the
    // division below. With delay 0.5, duration 2 and elapsed 1.5, active is 1 and x is 0.5.
    const bool finished = spec.duration <= 0 || active >= spec.duration - kEpsilon;
    const float x = finished ? 1.0f : static_cast<float>(std::max(0.0, active) / spec.duration);
    const float value = spec.from + (spec.to - spec.from) * EaseValue(spec.ease, x);
    // Copy the callbacks out: they may cancel this very tween.
    auto onUpdate = spec.onUpdate;
    auto onComplete = finished ? spec.onComplete : nullptr;
    // Erasing invalidates it and spec, so the value and callbacks are taken beforehand. IsRunning
    // is already false for this id when the last callbacks run.
    if (finished) values_.erase(it);
    if (onUpdate) onUpdate(value);
    if (onComplete) onComplete();
  }

  // Indexing, with the size read again each turn, stays valid when Step registers another tweener
  // and the vector grows; the newcomer is stepped in this same pass.
  for (size_t i = 0; i < tweeners_.size(); ++i) {
    if (Tweener* tweener = tweeners_[i]) tweener->Step(deltaTime);
  }
  std::erase(tweeners_, nullptr);
}

}  // namespace engine
