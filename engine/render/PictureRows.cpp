#include "engine/render/PictureRows.h"

#include <cstdlib>

namespace engine {

std::optional<RowShade> RowShadeOf(const SDL_Surface& picture) {
  if (picture.format->format != SDL_PIXELFORMAT_ARGB8888 || picture.w <= 0 || picture.h <= 0) return std::nullopt;
  RowShade shade;
  shade.rowAlpha.reserve(static_cast<std::size_t>(picture.h));
  std::vector<Uint32> firsts;
  firsts.reserve(static_cast<std::size_t>(picture.h));
  const auto channel = [](Uint32 pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); };
  // The colour, as the rows weighted by their alpha have it.
  double weighted[3] = {0, 0, 0};
  double weight = 0;
  for (int y = 0; y < picture.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) + y * picture.pitch);
    const Uint32 first = row[0];
    for (int x = 1; x < picture.w; ++x) {
      if (row[x] != first) return std::nullopt;
    }
    firsts.push_back(first);
    const int alpha = channel(first, 24);
    shade.rowAlpha.push_back(static_cast<Uint8>(alpha));
    for (int i = 0; i < 3; ++i) weighted[i] += channel(first, 16 - 8 * i) * alpha;
    weight += alpha;
  }
  if (weight == 0) return std::nullopt;  // nothing to draw: left to the usual path
  int color[3];
  for (int i = 0; i < 3; ++i) color[i] = static_cast<int>(weighted[i] / weight + 0.5);
  // Rasterising rounds each row's colour (by more where it is faint): a row may differ from
  // the colour by as much as makes two levels once blended at its alpha.
  for (const Uint32 first : firsts) {
    const int alpha = channel(first, 24);
    for (int i = 0; i < 3; ++i) {
      if (std::abs(channel(first, 16 - 8 * i) - color[i]) * alpha > 2 * 255) return std::nullopt;
    }
  }
  shade.color = {static_cast<Uint8>(color[0]), static_cast<Uint8>(color[1]), static_cast<Uint8>(color[2]), 255};
  return shade;
}

}  // namespace engine
