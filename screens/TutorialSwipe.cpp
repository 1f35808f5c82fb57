/*
 * Moves its object's anchored x along a repeating out-and-back curve. Play arms it, Update
 * advances it, and Stop leaves the object where it stands.
 */
#include "screens/TutorialSwipe.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void TutorialSwipe::Play() {
  auto& rect = engine::RectTransform::Of(GetGameObject());
  // Taken on the first Play only, so a replay begun mid-swing does not shift the rest position.
  if (!haveStart_) {
    startX_ = rect.anchoredPosition.x;
    haveStart_ = true;
  }
  time_ = 0;
  playing_ = true;
}

void TutorialSwipe::Stop() { playing_ = false; }

void TutorialSwipe::Update() {
  if (!playing_) return;
  time_ += static_cast<float>(engine::Time::deltaTime());
  // Ease out to the right, then back: a slide the player copies.
  const float phase = std::fmod(time_, period) / period;
  // With the default period and distance, 0.96 s gives phase 0.8 and swing 0.5, so 110 pixels
  // right of the start.
  const float swing = phase < 0.6f ? std::sin(phase / 0.6f * 1.5707964f) : 1 - (phase - 0.6f) / 0.4f;
  engine::RectTransform::Of(GetGameObject()).anchoredPosition.x = startX_ + distance * swing;
}
