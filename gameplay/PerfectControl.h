#pragma once
// The perfect-streak display: "x N" and a bar that fills over five perfects, drawn on the
// canvas above the court.
#include <string>

#include "engine/scene/Component.h"

class PerfectControl : public engine::Component {
 public:
  std::string txt_count;
  float img_barFill = 0;  // the bar's shown fill
  float display = 0;      // target fill, 0..1
  bool isShow = false;
  float alpha = 0;        // the display's fade

  void SetPerfect(int count);
  void Show();
  void Hide();
  void Reset();

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  float pulse_ = 0;
};
