/*
 * Keeps the streak's label, bar and fade, and paints them each frame. SetPerfect sets the targets
 * and restarts the pulse; Update eases the fill, alpha and pulse, and LateUpdate draws from the
 * eased values. Hide only clears a flag, so the last text stays and fades out over a quarter of a
 * second.
 */
#include "gameplay/PerfectControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"

void PerfectControl::Start() {
  Reset();
  Hide();
}

void PerfectControl::SetPerfect(int count) {
  // A count of 1 begins a new streak: the bar drops to empty at once, then grows to a fifth. A
  // hidden display stays hidden until the count reaches 2.
  if (count == 1) Reset();
  if (count > 1 && !isShow) Show();
  pulse_ = 1;
  txt_count = engine::Concat("x", count);
  // A count of 3 fills 0.6 of the bar; 5 and above fill it all.
  display = std::clamp(static_cast<float>(count) / 5.0f, 0.0f, 1.0f);
}

void PerfectControl::Show() { isShow = true; }

void PerfectControl::Hide() { isShow = false; }

void PerfectControl::Reset() {
  display = 0;
  img_barFill = 0;
}

void PerfectControl::Update() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (img_barFill != display) {
    const float gap = display - img_barFill;
    // The bar moves at one full width per second, so each further perfect takes 0.2 seconds to
    // show.
    img_barFill = std::abs(gap) <= dt ? display : img_barFill + (gap > 0 ? dt : -dt);
  }
  alpha = std::clamp(alpha + (isShow ? dt : -dt) * 4, 0.0f, 1.0f);
  pulse_ = std::max(0.0f, pulse_ - dt * 4);
}

void PerfectControl::LateUpdate() {
  engine::Painter* painter = engine::FramePainter();
  if (!painter || alpha <= 0) return;
  const engine::DrawLayer layer{.space = engine::DrawSpace::Canvas, .layer = 90};
  const engine::Color gold = engine::Color::Hex(0xffc53d).WithAlpha(alpha);
  painter->DrawText({.text = "PERFECT " + txt_count,
                     .position = {375, 250},
                     .size = 44 * (1 + 0.15f * pulse_),
                     .color = gold,
                     .outline = 3,
                     .outlineColor = engine::Color{0.2f, 0.1f, 0, alpha},
                     .font = "bold"},
                    layer);
  painter->FillRect({.center = {375, 295}, .size = {240, 14}, .color = {0, 0, 0, 0.35f * alpha}, .cornerRadius = 7},
                    layer);
  // Half the width is added to 255 so the bar grows from a fixed left edge.
  const float w = 240 * img_barFill;
  painter->FillRect({.center = {255 + w / 2, 295}, .size = {w, 14}, .color = gold, .cornerRadius = 7}, layer);
}
