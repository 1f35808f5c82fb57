#pragma once
// A picture that is a vertical fade of one colour (a bar shading the top of the screen),
// found so the software renderer can draw it as faded copies of solid rows (engine-internal):
// it copies a row at one alpha several times faster than it blends per pixel.
#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

struct RowShade {
  SDL_Color color{};              // the colour of every row (alpha unused)
  std::vector<Uint8> rowAlpha;  // each row's alpha, top to bottom
};

// The shade of an ARGB8888 picture whose rows are each one colour, all within two levels of
// one colour once blended; empty for any other picture.
[[nodiscard]] std::optional<RowShade> RowShadeOf(const SDL_Surface& picture);

}  // namespace engine
