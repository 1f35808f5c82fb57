/*
 * Draws the run's score and lives as plain text and shapes. The setters only store values; Update
 * runs the score pulse and the red flash down to zero, and LateUpdate paints the result.
 */
#include "gameplay/PlayHud.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "engine/scene/World.h"

// The court provides the display while it is built; it goes with its object.
void PlayHud::OnDestroy() { GetWorld().Services().Withdraw<PlayDisplay>(this); }

void PlayHud::Update() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  // From 1, the pulse is over in 0.2 seconds and the flash in a third of a second.
  pulse_ = std::max(0.0f, pulse_ - dt * 5);
  warning_ = std::max(0.0f, warning_ - dt * 3);
}

void PlayHud::LateUpdate() {
  engine::Painter* painter = engine::FramePainter();
  // Once another display is the one found in the services, this one stays silent, so the score is
  // not drawn twice.
  if (!painter || !visible || GetWorld().Services().Find<PlayDisplay>() != this) return;
  const engine::DrawLayer layer{.space = engine::DrawSpace::Canvas, .layer = 80};
  painter->DrawText({.text = engine::Concat(score),
                     .position = {375, 120},
                     .size = 72 * (1 + 0.12f * pulse_),
                     .color = {1, 1, 1, 1},
                     .outline = 4,
                     .outlineColor = {0.05f, 0.08f, 0.2f, 1},
                     .font = "bold"},
                    layer);
  // There are five fixed slots: with life at 3 the first three are red and the last two faint.
  for (int i = 0; i < 5; ++i) {
    const bool full = i < life;
    painter->FillCircle({.center = {40.0f + i * 44.0f, 60}, .radius = 16,
                         .color = full ? engine::Color::Hex(0xff5a4e) : engine::Color{1, 1, 1, 0.25f}},
                        layer);
  }
  // The flash covers the 750 by 1334 canvas one layer below the score and lives, which stay
  // readable.
  if (warning_ > 0) {
    painter->FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {1, 0.1f, 0.1f, 0.25f * warning_}},
                      {.space = engine::DrawSpace::Canvas, .layer = 79});
  }
}
