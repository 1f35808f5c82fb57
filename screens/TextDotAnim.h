#pragma once
// The animated dots of a waiting label: ".", ".." and "..." in turn, ten frames each.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

class TextDotAnim : public engine::Component {
 public:
  engine::Ref<engine::Label> txt;

  TextDotAnim() = default;
  TextDotAnim(const TextDotAnim&) = default;

  [[nodiscard]] static std::string DotsFor(std::int64_t frame);

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override { txt = map.Map(txt); }
};
