/*
 * Paints the court's background and changes its lower colour as play goes on. The manager
 * activates one background of its list, keeps it as the current one and passes catches on to it,
 * so hidden backgrounds get neither pulses nor colour steps. The colour component starts a tween
 * whose setter records the progress of the change. Its LateUpdate draws the gradients for that
 * state, and the background's LateUpdate passes the same progress and the pulse's scale to the
 * painter's layer cache.
 */
#include "gameplay/BackgroundManager.h"

#include "engine/render/FramePainter.h"
#include "engine/render/MainCamera.h"
#include "engine/render/Painter.h"
#include "engine/scene/GameObject.h"

namespace {

// Mixes linearly and does not clamp: t = 0 gives a, t = 1 gives b, and going from 0.2 to 0.6 at t
// = 0.25 gives 0.3.
engine::Color MixColor(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// The tween has to exist before ForceChangeColor runs, otherwise the first colour would be set at
// once instead of fading in.
void BackGroundChangeColor::Start() {
  tween_ = &GetGameObject().AddComponent<engine::FloatTween>();
  tween_->duration = 0.5;
  tween_->ease = engine::Ease::QuadOut;
  tween_->SetEnabled(true);
  ForceChangeColor();
}

int BackGroundChangeColor::RandomCount() { return std::uniform_int_distribution<int>(7, 12)(random_); }

// The size check keeps the upper bound at 0 or more, as the distribution needs. The countdown
// restarts even when the list is too short to draw from.
void BackGroundChangeColor::InitTop() {
  if (colorListTop.size() >= 2) {
    const int last = static_cast<int>(colorListTop.size()) - 2;
    colorTop = colorListTop[static_cast<size_t>(std::uniform_int_distribution<int>(0, last)(random_))];
  }
  countDown = RandomCount();
}

// The change comes when the count drops below zero: a draw of 7 takes seven calls to reach 0 and
// changes on the eighth.
void BackGroundChangeColor::NextColor() {
  if (--countDown < 0) {
    countDown = RandomCount();
    ForceChangeColor();
  }
}

void BackGroundChangeColor::ForceChangeColor() {
  if (colorList.empty()) return;
  indexColor = std::uniform_int_distribution<int>(0, static_cast<int>(colorList.size()) - 1)(random_);
  if (indexColor < 0 || indexColor >= static_cast<int>(colorList.size())) indexColor = 0;
  lastColor = curColor;
  curColor = colorList[static_cast<size_t>(indexColor)];
  // Before Start has made the tween there is nothing to run a fade, so the new colour applies
  // immediately.
  if (!tween_) {
    color2 = curColor;
    return;
  }
  const engine::Color from = lastColor;
  const engine::Color to = curColor;
  fadeFrom_ = from;
  fadeTo_ = to;
  fadeIn_ = 0;
  fading_ = true;
  tween_->from = 0;
  tween_->to = 1;
  // The two ends are captured by value, so the fade does not depend on later writes to lastColor
  // or curColor.
  tween_->setter = [this, from, to](float t) {
    fadeIn_ = t;
    color2 = MixColor(from, to, t);
  };
  // Clearing the flag sends LateUpdate back to a single gradient in color2, which therefore has to
  // hold the final colour by then.
  tween_->onFinished = [this, to] {
    color2 = to;
    fading_ = false;
  };
  tween_->ResetToBeginning();
  tween_->PlayForward();
}

void BackGroundChangeColor::LateUpdate() {
  engine::Painter* painter = engine::FramePainter();
  if (!painter) return;
  if (!fading_) {
    DrawGradient(*painter, color2, layer);
    return;
  }
  // Every band's colour is linear in the change, so the background at a point of it is the
  // two ends mixed by as much: each end stays the same while the change runs.
  DrawGradient(*painter, fadeFrom_, layer);
  DrawGradient(*painter, fadeTo_, fadeInLayer);
}

void BackGroundChangeColor::DrawGradient(engine::Painter& painter, engine::Color bottomColor, int onLayer) const {
  const engine::Vec3 scale = GetTransform().LossyScale();
  // A gradient from "_Color" (top) to "_Color2" (bottom) in bands, over the whole view.
  constexpr int bands = 32;
  constexpr float top = 9.0f, bottom = -4.5f, width = 8.0f;
  // The step is 13.5 / 32, about 0.42 units. Band 0 is centred near y = 8.79 with t of about
  // 0.016, and each band is 5% taller than the step so that neighbours overlap without a seam.
  const float h = (top - bottom) / bands;
  for (int i = 0; i < bands; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / bands;
    painter.FillRect({.center = {0, top - h * (static_cast<float>(i) + 0.5f)},
                      .size = {width * scale.x, h * 1.05f},
                      .color = MixColor(colorTop, bottomColor, t)},
                     {.space = engine::DrawSpace::World, .layer = onLayer});
  }
}

void BackgroundControl::LateUpdate() {
  engine::Painter* painter = engine::FramePainter();
  if (!painter) return;
  // Without art the pulse is centred on this object, and without a pulse tween the copy keeps its
  // natural size.
  const engine::Vec3 pivot = art ? art->GetTransform().Position() : GetTransform().Position();
  const float scale = twS ? twS->GetTransform().LocalScale().x : 1.0f;
  const bool fading = bgChangeColor && bgChangeColor->Fading();
  painter->CacheLayers({.space = engine::DrawSpace::World,
                        .firstLayer = firstLayer,
                        .lastLayer = lastLayer,
                        .pivot = {pivot.x, pivot.y},
                        .scale = scale,
                        .opaque = bgChangeColor != nullptr,
                        .fadeInFirstLayer = fadeInFirstLayer,
                        .fadeIn = fading ? bgChangeColor->FadeIn() : 0.0f});
}

void BackgroundManager::Start() {
  if (arrayBackground.empty()) return;
  bgIndexCur = std::uniform_int_distribution<int>(0, static_cast<int>(arrayBackground.size()) - 1)(random_);
  bgIndexLast = bgIndexCur;
  GetBg();
}

void BackgroundManager::NextBackGround() {
  if (arrayBackground.empty()) return;
  if (++bgIndexCur >= static_cast<int>(arrayBackground.size())) bgIndexCur = 0;
  GetBg();
}

// Null entries are skipped, but the current reference may still become one, which is why the
// methods below test it.
void BackgroundManager::GetBg() {
  for (size_t i = 0; i < arrayBackground.size(); ++i) {
    if (arrayBackground[i]) arrayBackground[i]->GetGameObject().SetActive(static_cast<int>(i) == bgIndexCur);
  }
  if (bgIndexCur >= 0 && bgIndexCur < static_cast<int>(arrayBackground.size()))
    bgControlCur = arrayBackground[static_cast<size_t>(bgIndexCur)];
}

void BackgroundManager::InitTop() {
  if (bgControlCur && bgControlCur->bgChangeColor) bgControlCur->bgChangeColor->InitTop();
}

// Rewinding first lets a catch during a running pulse start it again.
void BackgroundManager::TriggerEffect() {
  if (!bgControlCur || !bgControlCur->twS) return;
  bgControlCur->twS->ResetToBeginning();
  bgControlCur->twS->PlayForward();
}

void BackgroundManager::NextColor() {
  if (bgControlCur && bgControlCur->bgChangeColor) bgControlCur->bgChangeColor->NextColor();
}
