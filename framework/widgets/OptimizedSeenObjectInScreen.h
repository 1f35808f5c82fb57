#pragma once
// Design-time settings for an on-screen visibility check; it does nothing at run time.
#include <cstdint>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class OptimizedSeenObjectInScreen : public engine::Component {
 public:
  std::int32_t NumberFrameEachCheck = 5;
  float ExtraZone = 0.1f;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::GameObject> child;

  OptimizedSeenObjectInScreen() = default;
  OptimizedSeenObjectInScreen(const OptimizedSeenObjectInScreen&) = default;
};
