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

namespace engine {
class Painter;
}

// The colours of one background image: "_Color" at the top, "_Color2" at the bottom, drawn
// as a vertical gradient over the image. While "_Color2" changes, the gradient is drawn in
// both colours, the new one on `fadeInLayer`, for its layer group to cross-fade.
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
  int fadeInLayer = -98;

  void InitTop();
  void NextColor();
  void ForceChangeColor();
  [[nodiscard]] engine::RandomStream& Random() { return random_; }
  // How far "_Color2" has gone from its last colour to the new one; 0 when it is not changing.
  [[nodiscard]] float FadeIn() const { return fading_ ? fadeIn_ : 0.0f; }
  [[nodiscard]] bool Fading() const { return fading_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  [[nodiscard]] int RandomCount();
  void DrawGradient(engine::Painter& painter, engine::Color bottom, int onLayer) const;
  engine::RandomStream random_{"background-colour"};
  engine::Ref<engine::FloatTween> tween_;
  bool fading_ = false;
  float fadeIn_ = 0;
  engine::Color fadeFrom_;
  engine::Color fadeTo_;
};

// One background: its gradient and its art are drawn once into a texture and copied from
// there (see engine::LayerGroup), so a frame costs one copy instead of two full-screen
// blends; the catch pulse (`twS`, on an object of its own) scales that copy. A colour
// change cross-fades the background in its old colour to it in the new one, from the layers
// of its gradient and its art to those of the new gradient and the art again.
class BackgroundControl : public engine::Component {
 public:
  engine::Ref<BackGroundChangeColor> bgChangeColor;  // optional
  engine::Ref<engine::ScaleTween> twS;               // optional catch pulse
  engine::Ref<engine::GameObject> art;               // where the pulse is centred
  int firstLayer = -100;                             // the layers of the gradient and the art
  int lastLayer = -97;                               // with those of the colour fading in
  int fadeInFirstLayer = -98;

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
