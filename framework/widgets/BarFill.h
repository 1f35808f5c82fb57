#pragma once
// A bar that glides to its ratio: a sprite whose width follows the shown ratio, or a filled
// UI image whose fill does, with an optional "{shown}/{max}" label in tenths of maxHp.
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiImage.h"
#include "framework/widgets/TextMeshOutLine.h"

class BarFill : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::UiImage> img;
  bool emptyBegin = false;
  float speed = 4;
  engine::Ref<TextMeshOutLine> textHp;
  float curRatio = 1;
  float ratioDisplay = 1;
  engine::Vec2 MaxSize{};
  engine::Vec2 curSize{};
  float maxHp = 1;

  BarFill() = default;
  BarFill(const BarFill&) = default;

  // The ratio to glide to (clamped to 0..1) and the maximum the label counts in.
  void Set(float ratio, float max);
  // The label's text for a shown ratio: "{0}/{1}".
  [[nodiscard]] std::string HpText(float ratio) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Apply();
};
