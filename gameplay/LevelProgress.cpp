/*
 * Eases a shown fill towards a target share of the song and paints it as a bar with three markers.
 * Set only stores the target; Update moves the shown value through Advance, which also lights the
 * markers, and LateUpdate paints the state that leaves. Advance never puts a marker out, so a new
 * run needs SetupNewLevel first.
 */
#include "gameplay/LevelProgress.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"

void LevelProgress::Set(float ratio) { value = std::clamp(ratio, 0.0f, 1.0f); }

void LevelProgress::SetupNewLevel() {
  value = 0;
  valuedisplay = 0;
  img_runBar = 0;
  img_50 = img_75 = img_end = false;
}

void LevelProgress::Advance(float dt) {
  if (valuedisplay != value) {
    // At 0.25 per second an empty bar takes 4 seconds to fill. Once the gap is within one step the
    // target is copied, not added to, so the value lands exactly on it; the == 1.0f test below
    // relies on that.
    const float step = 0.25f * dt;
    const float gap = value - valuedisplay;
    valuedisplay = std::abs(gap) <= step ? value : valuedisplay + (gap > 0 ? step : -step);
    img_runBar = valuedisplay;
  }
  // These test the shown value, not the target, so a marker lights when the bar's edge gets there.
  if (valuedisplay >= 0.4f) img_50 = true;
  if (valuedisplay >= 0.7f) img_75 = true;
  if (valuedisplay == 1.0f) img_end = true;
}

void LevelProgress::Update() { Advance(static_cast<float>(engine::Time::deltaTime())); }

namespace {

constexpr const char* kMarkerOn = "art/court/star_on.svg";
constexpr const char* kMarkerOff = "art/court/star_off.svg";
constexpr float kMarkerSize = 34;

}  // namespace

void LevelProgress::ListPictures(std::vector<engine::PictureUse>& out) const {
  for (const char* file : {kMarkerOn, kMarkerOff}) out.push_back({file, engine::DrawSpace::Canvas, {kMarkerSize, kMarkerSize}});
}

void LevelProgress::LateUpdate() {
  engine::Painter* painter = engine::FramePainter();
  if (!painter) return;
  const engine::DrawLayer layer{.space = engine::DrawSpace::Canvas, .layer = 80};
  constexpr float left = 175, width = 400, y = 190;
  painter->FillRect({.center = {left + width / 2, y}, .size = {width, 12}, .color = {0, 0, 0, 0.35f}, .cornerRadius = 6},
                    layer);
  // The centre shifts with the fill to keep the left edge at 175: at 0.5 the bar is 200 wide,
  // centred at 275.
  painter->FillRect({.center = {left + width * img_runBar / 2, y},
                     .size = {width * img_runBar, 12},
                     .color = engine::Color::Hex(0x5ee0ff),
                     .cornerRadius = 6},
                    layer);
  // The same shares as the thresholds in Advance; change both together.
  const float marks[3] = {0.4f, 0.7f, 1.0f};
  const bool lit[3] = {img_50, img_75, img_end};
  for (int i = 0; i < 3; ++i) {
    painter->DrawSprite({.file = lit[i] ? kMarkerOn : kMarkerOff,
                         .center = {left + width * marks[i], y},
                         .size = {kMarkerSize, kMarkerSize}},
                        {.space = engine::DrawSpace::Canvas, .layer = 81});
  }
}
