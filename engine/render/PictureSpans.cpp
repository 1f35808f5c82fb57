#include "engine/render/PictureSpans.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

enum class Block : std::uint8_t { Clear, Solid, Mixed };

Block Classify(const SDL_Surface& picture, int x0, int y0, int x1, int y1) {
  bool anyVisible = false;
  bool allSolid = true;
  for (int y = y0; y < y1; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) + y * picture.pitch);
    for (int x = x0; x < x1; ++x) {
      const Uint32 a = row[x] >> 24;
      anyVisible = anyVisible || a != 0;
      allSolid = allSolid && a == 0xff;
    }
    if (anyVisible && !allSolid) return Block::Mixed;
  }
  return !anyVisible ? Block::Clear : allSolid ? Block::Solid : Block::Mixed;
}

}  // namespace

std::vector<PictureSpan> PictureSpans(const SDL_Surface& picture) {
  if (picture.format == nullptr || picture.format->format != SDL_PIXELFORMAT_ARGB8888) return {};
  const int columns = (picture.w + kSpanBlock - 1) / kSpanBlock;
  const int rows = (picture.h + kSpanBlock - 1) / kSpanBlock;
  if (columns * rows < 4) return {};
  std::vector<PictureSpan> spans;
  std::vector<std::size_t> open;  // spans that end at the row above, by their index
  bool gain = false;
  std::vector<Block> kinds(static_cast<std::size_t>(columns));
  for (int r = 0; r < rows; ++r) {
    const int y0 = r * kSpanBlock;
    const int y1 = std::min(picture.h, y0 + kSpanBlock);
    for (int c = 0; c < columns; ++c) {
      kinds[static_cast<std::size_t>(c)] = Classify(picture, c * kSpanBlock, y0, std::min(picture.w, (c + 1) * kSpanBlock), y1);
    }
    std::vector<std::size_t> nowOpen;
    for (int c = 0; c < columns;) {
      const Block kind = kinds[static_cast<std::size_t>(c)];
      int end = c + 1;
      while (end < columns && kinds[static_cast<std::size_t>(end)] == kind) ++end;
      if (kind == Block::Clear || kind == Block::Solid) gain = true;
      if (kind != Block::Clear) {
        const SDL_Rect rect{c * kSpanBlock, y0, std::min(picture.w, end * kSpanBlock) - c * kSpanBlock, y1 - y0};
        const bool solid = kind == Block::Solid;
        const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
          return spans[i].solid == solid && spans[i].rect.x == rect.x && spans[i].rect.w == rect.w;
        });
        if (above != open.end()) {
          spans[*above].rect.h += rect.h;
          nowOpen.push_back(*above);
        } else {
          spans.push_back({rect, solid});
          nowOpen.push_back(spans.size() - 1);
        }
      }
      c = end;
    }
    open = std::move(nowOpen);
  }
  if (!gain) return {};
  return spans;
}

}  // namespace engine
