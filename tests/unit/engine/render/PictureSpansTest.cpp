#include "engine/render/PictureSpans.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace {

using Blocks = std::vector<std::vector<char>>;  // per block: ' ' clear, '#' solid, '~' half-transparent

engine::SurfaceHandle PictureOf(const Blocks& blocks, int lastBlockWidth = engine::kSpanBlock) {
  constexpr int b = engine::kSpanBlock;
  const int columns = static_cast<int>(blocks[0].size());
  const int width = (columns - 1) * b + lastBlockWidth;
  engine::SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(blocks.size()) * b, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < picture->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < width; ++x) {
      const char kind = blocks[static_cast<std::size_t>(y / b)][static_cast<std::size_t>(x / b)];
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
  constexpr int b = engine::kSpanBlock;
  const engine::SurfaceHandle picture = PictureOf({{' ', ' ', '#', '#', '~'},  //
                                                   {' ', ' ', '#', '#', '~'},
                                                   {'#', '#', '#', '#', '#'}},
                                                  40);
  const std::vector<Span> expected{{2 * b, 0, 2 * b, 2 * b, true}, {4 * b, 0, 40, 2 * b, false}, {0, 2 * b, 4 * b + 40, b, true}};
  EXPECT_EQ(SpansOf(*picture), expected);
}

TEST(PictureSpans, APictureWithNothingToLeaveOutOrCopyOrTooSmallIsDrawnWhole) {
  EXPECT_TRUE(SpansOf(*PictureOf({{'~', '~', '~'}, {'~', '~', '~'}})).empty());
  EXPECT_TRUE(SpansOf(*PictureOf({{' ', '#', '~'}})).empty());  // three blocks
  // A single part-covered pixel spoils a solid block.
  const engine::SurfaceHandle picture = PictureOf({{'#', '#'}, {'#', '#'}});
  static_cast<Uint32*>(picture->pixels)[0] = 0xfe2040c0u;
  const std::vector<Span> spans = SpansOf(*picture);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0], (Span{0, 0, engine::kSpanBlock, engine::kSpanBlock, false}));
}

}  // namespace
