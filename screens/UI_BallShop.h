#pragma once
// The ball shop: a grid of the ball skins, the focused one shown large with its price or
// video button. Focusing an owned ball picks it at once and saves. Escape (or a pad's B)
// goes back like the back button; keyboard focus starts on the picked ball.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "screens/MonoUIMenu.h"
#include "screens/UI_BallShop_Entry.h"

class UnlockFlash;
class UI_BallShop : public MonoUIMenu {
 public:
  engine::Ref<engine::GameObject> pf_ball;
  engine::Ref<engine::RectTransform> scrollView_container;
  engine::Ref<engine::UiImage> img_ball;  // carries a ScaleTween and an AlphaTween
  engine::Ref<engine::Button> btn_coin;
  engine::Ref<engine::Button> btn_ads;
  engine::Ref<engine::Label> txt_price;
  engine::Ref<engine::Label> txt_star;
  engine::Ref<UnlockFlash> unlockFlash;  // the cue of a ball bought or unlocked by video
  std::vector<engine::Ref<UI_BallShop_Entry>> list;
  bool init = false;
  int indexFocus = 0;

  UI_BallShop() { UI_Type = UIType::BallShop; }
  UI_BallShop(const UI_BallShop&) = default;

  void Init() override;
  void Clear();
  void RefreshStar();
  void OnClick_Ball(int i);
  void OnClick_coin();
  void OnClick_ads();
  void Ads_succeed();
  void Ads_failed();
  void OnClick_back();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] int StateOf(int i) const;
  void Own(int i);
  int backHandler_ = 0;
};
