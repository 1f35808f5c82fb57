#pragma once
// An on/off switch (a sound setting): a click flips isOn, shows or hides its check graphic
// and tells the onValueChanged listeners. Looks and raycasts like a Button (its target
// graphic gets the pressed and disabled tints); SetIsOn changes it from code, optionally
// without telling the listeners.
#include <functional>
#include <vector>

#include "engine/ui/Button.h"

namespace engine {

class Toggle : public Button {
 public:
  bool isOn = true;
  Ref<Graphic> checkGraphic;
  std::vector<std::function<void(bool)>> onValueChanged;

  Toggle() = default;
  Toggle(const Toggle&) = default;

  void SetIsOn(bool value, bool notify = true);
  void Click() override;

 protected:
  void Awake() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void ShowCheck();
};

}  // namespace engine
