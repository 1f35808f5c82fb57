#pragma once
// Greys out the widgets inside a button with it: when the button's interactable flag
// changes, every widget below it other than the button's own picture takes its recorded
// colour, or that colour times the button's disabled tint.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class ButtonAndChild : public engine::Component {
 public:
  engine::Ref<engine::Button> btn;
  std::vector<engine::Ref<engine::Graphic>> listChild;
  std::vector<engine::Color> listColor;
  bool isInteractable = true;

  ButtonAndChild() = default;
  ButtonAndChild(const ButtonAndChild&) = default;

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
};
