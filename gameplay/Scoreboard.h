#pragma once
// The arena's scoreboard: writes the song being played and the run's score onto the screen
// of the board painted in the arena's backdrop. It sits on that backdrop, so it shows only
// while the arena is the background; the board itself is part of the static art.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class BasketControl;

class Scoreboard : public engine::Component {
 public:
  engine::Ref<BasketControl> basket;  // whose score it shows
  int layer = 0;                      // world draw layer, just above the backdrop's art
  // World offsets of the screen's two lines from the object, and the screen's width.
  float titleY = 0;
  float scoreY = 0;
  float width = 2.5f;

  Scoreboard() = default;
  Scoreboard(const Scoreboard&) = default;

  // The title as the board shows it: the catalogue name up to its "_" (the artist).
  [[nodiscard]] static std::string TitleOf(const std::string& songName);
  // The font size (world units) that fits `text` on one line of `width`, at most `largest`.
  [[nodiscard]] static float FitSize(const std::string& text, float width, float largest);

 protected:
  void LateUpdate() override;

 private:
  std::uint32_t shown_ = 0;  // counts up to the score as the play screen's does
};
