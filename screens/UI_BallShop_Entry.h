#pragma once
// One ball of the shop grid: its picture on a frame that tells normal, focused and owned
// apart, the picture grey while the ball is not owned.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

class UI_BallShop_Entry : public engine::Component {
 public:
  engine::Color color_focus{1, 1, 1, 1};
  engine::Color color_grey{0.5f, 0.5f, 0.56f, 1};
  std::string spr_frame_normal;
  std::string spr_frame_focus;
  std::string spr_frame_pick;
  engine::Ref<engine::UiImage> img_ball;
  engine::Ref<engine::UiImage> img_frame;
  engine::Ref<engine::Button> btn;
  int indexBall = 0;

  UI_BallShop_Entry() = default;
  UI_BallShop_Entry(const UI_BallShop_Entry&) = default;

  void Init(int index);
  void Set_Ball(int index);
  void Refresh();
  void Set_Normal();
  void Set_unlock();
  void Set_Focus();
  void BallState();

  [[nodiscard]] bool Owned() const;

 protected:
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Look(const std::string& frame, const engine::Color& ball);
};
