#pragma once
// The court's backgrounds: one shown per run (the next one every run), a pulse on every
// catch and a drift to a new colour every 8th to 13th catch.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RandomStream.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/MySingletonMono.h"

// The colours of one background image: "_Color" at the top, "_Color2" at the bottom, drawn
// as a vertical gradient over the image.
class BackGroundChangeColor : public engine::Component {
 public:
  std::vector<engine::Color> colorListTop;
  std::vector<engine::Color> colorList;
  engine::Color lastColor;
  engine::Color curColor;
  engine::Color colorTop;  // "_Color"
  engine::Color color2;    // "_Color2"
  int indexColor = 0;
  int countDown = 0;
  int layer = -100;

  void InitTop();
  void NextColor();
  void ForceChangeColor();
  [[nodiscard]] engine::RandomStream& Random() { return random_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  [[nodiscard]] int RandomCount();
  engine::RandomStream random_{"background-colour"};
  engine::Ref<engine::FloatTween> tween_;
};

// One background: its gradient and its art are drawn once into a texture and copied from
// there (see engine::LayerGroup), so a frame costs one copy instead of two full-screen
// blends; the catch pulse (`twS`, on an object of its own) scales that copy.
class BackgroundControl : public engine::Component {
 public:
  engine::Ref<BackGroundChangeColor> bgChangeColor;  // optional
  engine::Ref<engine::ScaleTween> twS;               // optional catch pulse
  engine::Ref<engine::GameObject> art;               // where the pulse is centred
  int firstLayer = -100;                             // the layers of the gradient and the art
  int lastLayer = -99;

 protected:
  void LateUpdate() override;
};

class Scoreboard;

class BackgroundManager : public MySingletonMono<BackgroundManager> {
 public:
  std::vector<engine::Ref<BackgroundControl>> arrayBackground;
  int bgIndexCur = 0;
  int bgIndexLast = 0;
  engine::Ref<BackgroundControl> bgControlCur;
  engine::Ref<Scoreboard> scoreboard;  // the arena's board, when a background has one

  void NextBackGround();
  void GetBg();
  void InitTop();
  void TriggerEffect();
  void NextColor();
  [[nodiscard]] engine::RandomStream& Random() { return random_; }

 protected:
  void Start() override;

 private:
  engine::RandomStream random_{"background"};
};
