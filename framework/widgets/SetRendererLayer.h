#pragma once
// At start, puts every world renderer below its object (sprites and texts, inactive ones
// too) on one drawing layer and order, when LayerName is set.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

class SetRendererLayer : public engine::Component {
 public:
  std::string LayerName;
  int layer = 0;
  std::int32_t order = 0;

  SetRendererLayer() = default;
  SetRendererLayer(const SetRendererLayer&) = default;

 protected:
  void Start() override;
};
