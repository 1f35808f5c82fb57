#pragma once
// The tween components: a plain value, alpha, scale and colour.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Writes from..to through `setter` (a material parameter, a fill amount...).
class FloatTween : public Tweener {
 public:
  float from = 0;
  float to = 1;
  std::function<void(float value)> setter;
  [[nodiscard]] float Value() const { return value_; }

 protected:
  void Apply(float eased) override;

 private:
  float value_ = 0;
};

// Fades every colour target of its object and its children (inactive ones too). Each target
// keeps its own alpha as a ceiling: its alpha is its alpha when first seen times the value.
class AlphaTween : public Tweener {
 public:
  float from = 0;
  float to = 1;
  [[nodiscard]] float Value() const { return value_; }

 protected:
  void Apply(float eased) override;
  void OnCloned(const CloneMap& map) override;

 private:
  struct Seen {
    Ref<Component> target;
    float baseAlpha;
  };
  std::vector<Seen> seen_;
  float value_ = 1;
};

// Sets the local scale of its object.
class ScaleTween : public Tweener {
 public:
  Vec3 from = Vec3::One();
  Vec3 to = Vec3::One();

 protected:
  void Apply(float eased) override;
};

// Sets the colour of every colour target of its object and its children.
class ColorTween : public Tweener {
 public:
  Color from;
  Color to;

 protected:
  void Apply(float eased) override;
};

}  // namespace engine
