/*
 * Keeps a short list of floating reward texts. Show adds one, Update ages the list and drops what
 * has expired, and LateUpdate works out position, size and opacity from the age alone.
 */
#include "gameplay/CatchPoints.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "gameplay/CourtLayout.h"

void CatchPoints::Show(std::uint32_t points, bool perfect, bool onFire, engine::Vec2 at) {
  constexpr size_t kMostAtOnce = 6;
  // New rewards go to the back, so the front one dropped here is the oldest.
  if (rewards_.size() >= kMostAtOnce) rewards_.erase(rewards_.begin());
  std::string text = onFire ? engine::Concat("PERFECT +", points) : engine::Concat("+", points);
  // Kept on screen at the court's ends.
  const float half = HalfWidth(text);
  const float edge = CourtLayout::kVisibleWidth / 2;
  // A text wider than the screen would turn the clamp's bounds round, which std::clamp does not
  // allow, so it is centred instead.
  at.x = half >= edge ? 0 : std::clamp(at.x, -edge + half, edge - half);
  rewards_.push_back({.text = std::move(text), .at = at, .perfect = perfect});
}

// Uses the larger perfect size at full pop for plain texts too, so the result errs on the wide
// side: "+100" gives 0.144 x 4 = 0.576.
float CatchPoints::HalfWidth(const std::string& text) {
  return 0.5f * 0.72f * kPerfectSize * kPop * static_cast<float>(text.size());
}

void CatchPoints::Update() {
  const auto dt = static_cast<float>(engine::Time::deltaTime());
  for (Reward& reward : rewards_) reward.age += dt;
  std::erase_if(rewards_, [](const Reward& reward) { return reward.age >= kLife; });
}

void CatchPoints::LateUpdate() {
  engine::Painter* painter = engine::FramePainter();
  if (!painter) return;
  const engine::DrawLayer drawLayer{.space = engine::DrawSpace::World, .layer = layer};
  for (const Reward& reward : rewards_) {
    const float t = std::clamp(reward.age / kLife, 0.0f, 1.0f);
    // Halfway through its life a reward has made three quarters of the rise, 0.525 of 0.7.
    const float rise = kRise * (1 - (1 - t) * (1 - t));                // quick, then settling
    const float pop = 1 + (kPop - 1) * std::max(0.0f, 1 - reward.age / 0.12f);  // lands big
    // Opaque for the first 0.48 seconds, then fading evenly: at t 0.8 the alpha is 0.5.
    const float alpha = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
    const engine::Color fill = reward.perfect ? engine::Color::Hex(0xffd23f) : engine::Color::Hex(0xffffff);
    const float outline = reward.perfect ? 0.05f : 0.04f;
    painter->DrawText({.text = reward.text,
                       .position = {reward.at.x, reward.at.y + rise},
                       .size = (reward.perfect ? kPerfectSize : kSize) * pop,
                       .color = fill.WithAlpha(alpha),
                       .outline = outline,
                       .outlineColor = engine::Color::Hex(0x2b1b0e, alpha),
                       .font = "bold"},
                      drawLayer);
  }
}
