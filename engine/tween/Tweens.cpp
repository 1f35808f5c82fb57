/*
 * Turns an eased fraction into a value between `from` and `to` and writes it to a setter, the
 * transform or the colour targets found below the object, which are looked up again on each apply.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/ColorTarget.h"

namespace engine {
namespace {

template <class Visit>
void ForEachColorTarget(const GameObject& root, Visit&& visit) {
  for (ColorTarget* target : root.GetComponentsInChildren<ColorTarget>(true)) {
    visit(*target, dynamic_cast<Component*>(target));
  }
}

}  // namespace

void FloatTween::Apply(float eased) {
  value_ = Lerp(from, to, eased);
  if (setter) setter(value_);
}

void AlphaTween::Apply(float eased) {
  value_ = Lerp(from, to, eased);
  // Entries whose target is gone go first, so the list does not grow as targets come and go.
  std::erase_if(seen_, [](const Seen& s) { return !s.target; });
  ForEachColorTarget(GetGameObject(), [this](ColorTarget& target, Component* component) {
    auto it = std::find_if(seen_.begin(), seen_.end(), [component](const Seen& s) { return s.target.Get() == component; });
    // The base alpha is read before the first write, so fades do not compound: a target first seen
    // at 0.5 gets 0.25 at value 0.5 and is back at 0.5 at value 1.
    if (it == seen_.end()) it = seen_.insert(seen_.end(), {Ref<Component>(component), target.GetColor().a});
    target.SetColor(target.GetColor().WithAlpha(it->baseAlpha * value_));
  });
}

void AlphaTween::OnCloned(const CloneMap& /*map*/) {
  seen_.clear();  // the copy's targets are its own; their alphas were copied as they stood
}

void ScaleTween::Apply(float eased) {
  GetTransform().SetLocalScale(from + (to - from) * eased);
}

void ColorTween::Apply(float eased) {
  const Color color = Lerp(from, to, eased);
  ForEachColorTarget(GetGameObject(), [&color](ColorTarget& target, Component*) { target.SetColor(color); });
}

}  // namespace engine
