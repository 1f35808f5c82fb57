/*
 * Writes the song title and the score as two lines in world space, placed by offsets from the
 * object. Each frame LateUpdate reads the song name and the basket's score afresh, moves shown_
 * towards that score through ScoreCount, and sizes each line with FitSize.
 */
#include "gameplay/Scoreboard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/FramePainter.h"
#include "engine/render/Painter.h"
#include "game/GameData.h"
#include "game/ScoreCount.h"
#include "gameplay/BasketControl.h"

// A name without "_" is kept whole: find returns npos and substr then takes everything.
std::string Scoreboard::TitleOf(const std::string& songName) { return songName.substr(0, songName.find('_')); }

float Scoreboard::FitSize(const std::string& text, float width, float largest) {
  // About 0.62 em a letter in the bold font.
  const float letters = static_cast<float>(std::max<size_t>(text.size(), 1));
  // Ten letters on a width of 2.5 allow about 0.40, which the score line uses as it is and the
  // title cuts to its limit of 0.24. Empty text counts as one letter, which avoids dividing by
  // zero.
  return std::min(largest, width / (0.62f * letters));
}

void Scoreboard::LateUpdate() {
  engine::Painter* painter = engine::FramePainter();
  if (!painter) return;
  const engine::Vec2 at = GetTransform().Position().xy();
  const engine::DrawLayer drawLayer{.space = engine::DrawSpace::World, .layer = layer};
  const std::string title = TitleOf(GameData::music_songname);
  if (!title.empty()) {
    painter->DrawText({.text = title,
                       .position = {at.x, at.y + titleY},
                       .size = FitSize(title, width, 0.24f),
                       .color = engine::Color::Hex(0xfff4e0),
                       .font = "bold"},
                      drawLayer);
  }
  // With no basket the count heads for 0.
  shown_ = ScoreCount::Step(shown_, basket ? basket->scoreCur : 0u);
  const std::string score = engine::Concat(shown_);
  painter->DrawText({.text = score,
                     .position = {at.x, at.y + scoreY},
                     .size = FitSize(score, width, 0.56f),
                     .color = engine::Color::Hex(0xffc83d),
                     .outline = 0.03f,
                     .outlineColor = engine::Color::Hex(0x7a3e00),
                     .font = "bold"},
                    drawLayer);
}
