/*
 * Cuts an ARGB8888 picture into rectangles to draw apart: blocks are classed by alpha as clear,
 * solid or mixed, and equal neighbours are merged. The pixels are read for the finest grid alone;
 * each coarser grid is derived from the one before it by combining blocks. Every grid's merged
 * list is priced, and the cheapest is returned if it also beats blending the whole picture.
 * Nothing is kept between calls.
 */
#include "engine/render/PictureSpans.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

enum class Block : std::uint8_t { Clear, Solid, Mixed };

// The early exit is tested after each row: a block with something visible and something not solid
// can become neither Clear nor Solid again, so its remaining rows need no reading.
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

Block Combine(Block a, Block b) { return a == b ? a : Block::Mixed; }

// Blocks of `side` pixels, each `factor` x `factor` of the finest grid.
struct Grid {
  int side = 0;
  int columns = 0;
  int rows = 0;
  std::vector<Block> kinds;
  [[nodiscard]] Block At(int r, int c) const { return kinds[static_cast<std::size_t>(r * columns + c)]; }
};

Grid Coarser(const Grid& fine) {
  // Rounding up keeps an odd last column or row: 5 fine columns give 3, the third covering just
  // fine column 4. The first block read below therefore exists, while its neighbours need the
  // bounds check.
  Grid grid{fine.side * 2, (fine.columns + 1) / 2, (fine.rows + 1) / 2, {}};
  grid.kinds.reserve(static_cast<std::size_t>(grid.columns * grid.rows));
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      Block kind = fine.At(2 * r, 2 * c);
      for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
        if (2 * r + dr < fine.rows && 2 * c + dc < fine.columns) kind = Combine(kind, fine.At(2 * r + dr, 2 * c + dc));
      }
      grid.kinds.push_back(kind);
    }
  }
  return grid;
}

std::vector<PictureSpan> Merge(const Grid& grid, int width, int height) {
  std::vector<PictureSpan> spans;
  // Indices stay valid when the vector grows, where pointers might not. A span not continued in
  // the current row drops out of this list, so a gap ends it and the same columns further down
  // start a new span.
  std::vector<std::size_t> open;  // spans that end at the row above, by their index
  for (int r = 0; r < grid.rows; ++r) {
    const int y0 = r * grid.side;
    const int y1 = std::min(height, y0 + grid.side);
    std::vector<std::size_t> nowOpen;
    for (int c = 0; c < grid.columns;) {
      const Block kind = grid.At(r, c);
      int end = c + 1;
      while (end < grid.columns && grid.At(r, end) == kind) ++end;
      if (kind != Block::Clear) {
        const SDL_Rect rect{c * grid.side, y0, std::min(width, end * grid.side) - c * grid.side, y1 - y0};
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
  return spans;
}

// The cost of drawing these spans, in blended pixels: a solid pixel is copied several times
// faster than one is blended, and every part drawn costs about as much as a few thousand.
double Cost(const std::vector<PictureSpan>& spans) {
  // A 256 x 256 picture drawn whole counts as 65536. As one solid span it costs 65536 * 0.2 + 3000
  // = 16107.2 and wins; as one mixed span it costs 68536 and loses.
  double cost = 0;
  for (const PictureSpan& span : spans) cost += static_cast<double>(span.rect.w) * span.rect.h * (span.solid ? 0.2 : 1.0) + 3000;
  return cost;
}

}  // namespace

std::vector<PictureSpan> PictureSpans(const SDL_Surface& picture) {
  if (picture.format == nullptr || picture.format->format != SDL_PIXELFORMAT_ARGB8888) return {};
  Grid grid{kSpanBlock, (picture.w + kSpanBlock - 1) / kSpanBlock, (picture.h + kSpanBlock - 1) / kSpanBlock, {}};
  if (grid.columns * grid.rows < 4) return {};
  grid.kinds.reserve(static_cast<std::size_t>(grid.columns * grid.rows));
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      grid.kinds.push_back(Classify(picture, c * kSpanBlock, r * kSpanBlock, std::min(picture.w, (c + 1) * kSpanBlock),
                                    std::min(picture.h, (r + 1) * kSpanBlock)));
    }
  }
  // Finer blocks blend fewer pixels but make more parts: the grid of least cost, if it beats
  // drawing the picture whole.
  std::vector<PictureSpan> best;
  double bestCost = static_cast<double>(picture.w) * picture.h;
  for (int level = 0; level < kSpanLevels; ++level) {
    if (level > 0) grid = Coarser(grid);
    std::vector<PictureSpan> spans = Merge(grid, picture.w, picture.h);
    if (const double cost = Cost(spans); cost < bestCost) {
      bestCost = cost;
      best = std::move(spans);
    }
  }
  // Also empty when no pixel is visible: a list without spans costs 0, which beats drawing the
  // picture whole.
  return best;
}

}  // namespace engine
