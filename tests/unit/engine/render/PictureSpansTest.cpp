#include "engine/render/PictureSpans.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace {

using Cells = std::vector<std::vector<char>>;  // per cell: ' ' clear, '#' solid, '~' half-transparent

// A picture of square cells of `cell` pixels, the last column `lastWidth` wide.
engine::SurfaceHandle PictureOf(const Cells& cells, int cell = 64, int lastWidth = 64) {
  const int columns = static_cast<int>(cells[0].size());
  const int width = (columns - 1) * cell + lastWidth;
  engine::SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(cells.size()) * cell, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < width; ++x) {
      const char kind = cells[static_cast<std::size_t>(y / cell)][static_cast<std::size_t>(x / cell)];
      row[x] = kind == '#' ? 0xff2040c0u : kind == '~' ? 0x802040c0u : 0;
    }
  }
  return picture;
}

using Span = std::tuple<int, int, int, int, bool>;

std::vector<Span> SpansOf(const SDL_Surface& picture) {
  std::vector<Span> out;
  for (const engine::PictureSpan& s : engine::PictureSpans(picture)) out.emplace_back(s.rect.x, s.rect.y, s.rect.w, s.rect.h, s.solid);
  return out;
}

TEST(PictureSpans, ClearBlocksAreLeftOutAndRunsOfTheSameKindMergeAlongAndDown) {
  const engine::SurfaceHandle picture = PictureOf({{' ', ' ', '#', '#', '~'},  //
                                                   {' ', ' ', '#', '#', '~'},
                                                   {'#', '#', '#', '#', '#'}},
                                                  64, 40);
  const std::vector<Span> expected{{128, 0, 128, 128, true}, {256, 0, 40, 128, false}, {0, 128, 296, 64, true}};
  EXPECT_EQ(SpansOf(*picture), expected);
}

TEST(PictureSpans, APictureThatWouldMakeManySmallPartsIsCutOnACoarserGrid) {
  // Over a solid half, a half chequered in blocks of the finest grid: hundreds of parts there,
  // one blended part on a grid twice as coarse.
  constexpr int b = engine::kSpanBlock;
  Cells cells(16, std::vector<char>(16, '#'));
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 16; ++c) cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (r + c) % 2 == 0 ? '#' : ' ';
  }
  const std::vector<Span> expected{{0, 0, 16 * b, 8 * b, false}, {0, 8 * b, 16 * b, 8 * b, true}};
  EXPECT_EQ(SpansOf(*PictureOf(cells, b, b)), expected);
}

TEST(PictureSpans, APictureWithNothingToLeaveOutOrCopyOrTooSmallIsDrawnWhole) {
  EXPECT_TRUE(SpansOf(*PictureOf({{'~', '~', '~'}, {'~', '~', '~'}})).empty());
  constexpr int b = engine::kSpanBlock;
  EXPECT_TRUE(SpansOf(*PictureOf({{' ', '#', '~'}}, b, b)).empty());  // three blocks
  // Parts too small to pay for drawing them apart.
  EXPECT_TRUE(SpansOf(*PictureOf({{' ', '#', '~', '#'}, {'~', '#', ' ', '~'}}, b, b)).empty());
  // A single part-covered pixel spoils a solid block.
  const engine::SurfaceHandle picture = PictureOf({{'#', '#'}, {'#', '#'}});
  static_cast<Uint32*>(picture->pixels)[0] = 0xfe2040c0u;
  const std::vector<Span> spans = SpansOf(*picture);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0], (Span{0, 0, b, b, false}));
}

}  // namespace
