#pragma once
// The settings panel, over the screen that opened it (the gear on the main screen, or on the
// pause panel, which stays paused under it): a switch per SettingsSwitches() entry, then the
// audio offset with - and + (5 ms a press) and "Calibrate". DONE or Escape closes it. While
// open, the switches follow changes made elsewhere (F11 fills the screen).
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "screens/SettingsRows.h"
#include "screens/UI_Calibration.h"

class UI_Settings : public engine::Component {
 public:
  struct Row {
    SettingsSwitch setting;
    engine::Ref<engine::Toggle> toggle;
  };

  engine::Ref<engine::GameObject> container;  // shown while open
  engine::Ref<engine::Label> txt_offset;
  engine::Ref<UI_Calibration> ui_Calibration;
  std::vector<Row> rows;
  std::function<void()> onClosed;

  UI_Settings() = default;
  UI_Settings(const UI_Settings&) = default;

  void Show();
  void Hide();
  [[nodiscard]] bool IsOpen() const;
  // Every switch and the offset as stored.
  void Refresh();

  void OnClick_Minus();
  void OnClick_Plus();
  void OnClick_Calibrate();
  void OnClick_Done();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void NudgeOffset(int milliseconds);
  int backHandler_ = 0;
};
