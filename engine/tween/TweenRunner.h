#pragma once
// Advances every tween of the running App once per frame, after Update, on game time (so
// tweens stand still at time scale 0). Tween components register themselves while they
// play; value tweens live here until they finish or are cancelled.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/App.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tweener;

// A running value tween, by id; 0 is no tween.
using TweenId = std::uint64_t;

struct ValueTweenSpec {
  float from = 0;
  float to = 1;
  double duration = 1;
  double delay = 0;
  Ease ease = Ease::Linear;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

class TweenRunner : public Subsystem {
 public:
  explicit TweenRunner(App& app);
  ~TweenRunner() override;

  // The runner of the running App, added on first use.
  static TweenRunner& Of(App& app);
  static TweenRunner& Current();

  // Starts a value tween; with an owner it ends silently when the owner is destroyed.
  TweenId Start(ValueTweenSpec spec, Component* owner = nullptr);
  void Cancel(TweenId id);
  [[nodiscard]] bool IsRunning(TweenId id) const;
  [[nodiscard]] size_t RunningCount() const { return values_.size(); }

  void Register(Tweener& tweener);
  void Unregister(Tweener& tweener);

  void Advance(double deltaTime);

 private:
  struct ValueTween {
    TweenId id;
    ValueTweenSpec spec;
    bool owned;
    Ref<Component> owner;
    double elapsed = 0;
  };

  App& app_;
  int hookId_;
  TweenId nextId_ = 1;
  std::vector<ValueTween> values_;
  std::vector<Tweener*> tweeners_;
};

// Shortcuts on the running App: engine::Tween::Value({...}), engine::Tween::Cancel(id).
struct Tween {
  static TweenId Value(ValueTweenSpec spec, Component* owner = nullptr) {
    return TweenRunner::Current().Start(std::move(spec), owner);
  }
  static void Cancel(TweenId id) { TweenRunner::Current().Cancel(id); }
  static bool IsRunning(TweenId id) { return TweenRunner::Current().IsRunning(id); }
};

}  // namespace engine
