#pragma once
// The parts of a big picture worth drawing apart with the software renderer (engine-internal):
// blocks with no visible pixel are left out, and fully opaque ones are copied without blending,
// which the renderer does several times faster than it blends.
#include <SDL.h>

#include <vector>

namespace engine {

struct PictureSpan {
  SDL_Rect rect;  // in the picture's pixels
  bool solid;     // every pixel opaque: copied as it is
};

// Block side, in pixels, of the finest grid the picture is cut into: fine enough that the
// rounded edges of a panel leave few pixels to blend. Grids of twice and four times the side
// are tried too, for pictures that would make many small parts.
inline constexpr int kSpanBlock = 16;
inline constexpr int kSpanLevels = 3;
// Pictures smaller than this (in pixels) are drawn whole.
inline constexpr int kSpanPicturePixels = 128 * 128;

// The visible blocks of an ARGB8888 picture, merged into rectangles along rows and then down
// (rectangles of the same columns in consecutive rows become one), on the grid that makes them
// cheapest to draw. Empty for a picture under 4 blocks, or when drawing it whole is as cheap.
[[nodiscard]] std::vector<PictureSpan> PictureSpans(const SDL_Surface& picture);

}  // namespace engine
