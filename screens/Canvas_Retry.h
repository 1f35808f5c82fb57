#pragma once
// A retry screen that is listed with the others but that the game never opens; its button
// reloads the game scene.
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "screens/MonoUIMenu.h"

class Canvas_Retry : public MonoUIMenu {
 public:
  engine::Ref<engine::Label> txt_level;
  engine::Ref<engine::Label> txt_score;

  Canvas_Retry() { UI_Type = UIType::Retry; }
  Canvas_Retry(const Canvas_Retry&) = default;

  void Init() override {}
  void OnClick_Retry();
};
