#pragma once
// A number label that counts toward its value: each frame the shown value closes a fifth of
// the gap, and lands exactly on the value once within 1. Shown as prefix, the number (as a
// SHORT time, with "." grouping, or plain), suffix.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

class UI_TextIncreaseAnimation : public engine::Component {
 public:
  engine::Ref<engine::Label> txt;
  bool timeFormat = false;
  bool CommasFormat = false;
  std::string prefix;
  std::string suffix;
  float value_display = 0;
  float value_cur = 0;

  UI_TextIncreaseAnimation() = default;
  UI_TextIncreaseAnimation(const UI_TextIncreaseAnimation&) = default;

  // The value to count to (whole numbers: the fraction is dropped).
  void Set(float value);
  // The value shown now.
  void SetDisplay(float value);
  // Shows nothing until the next Set.
  void SetUnKnown();

  // The text for a shown value.
  [[nodiscard]] std::string Format(float value) const;

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Show();
};
