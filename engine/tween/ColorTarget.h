#pragma once
// Something with a colour that alpha and colour tweens can drive: sprites, UI images and
// labels implement it.
#include "engine/core/Math.h"

namespace engine {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  [[nodiscard]] virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace engine
