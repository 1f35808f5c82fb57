#include "engine/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Rasterizer.h"
#include "engine/render/TextCache.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/render/RenderFixture.h"

// SDL_image 2.6 keeps the parsed image (16 bytes) of an SVG without a usable size when it
// rejects it. The cache asks once per broken file, so the game loses 16 bytes per such file;
// the sanitizer is told it is the library's (it needs full stacks to see the library's frame).
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

class Caches : public render_test::RenderFixture {
 protected:
  engine::SpriteCache& Cache() { return GetWindow().GetRasterizer().Sprites(); }
};

TEST_F(Caches, SameFileAndSizeGiveTheSameTexture) {
  SDL_Texture* first = Cache().Get("art/shapes/disc.svg", 101, 101);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Cache().Get("art/shapes/disc.svg", 101, 101), first);
  // Sizes within one raster step share it; a clearly bigger draw is rasterised again, sharp.
  EXPECT_EQ(Cache().Get("art/shapes/disc.svg", 103, 103), first);
  SDL_Texture* big = Cache().Get("art/shapes/disc.svg", 300, 300);
  ASSERT_NE(big, nullptr);
  EXPECT_NE(big, first);
  int w = 0;
  int h = 0;
  SDL_QueryTexture(big, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 304);
  EXPECT_EQ(h, 304);
  EXPECT_EQ(Cache().TextureCount(), 2u);
  EXPECT_EQ(Cache().NaturalSize("art/shapes/arrow.svg"), (engine::Vec2{64, 32}));
}

TEST(SpriteCache, RasterStepsStayWithinSixPercent) {
  struct Step {
    int pixels;
    int raster;
  };
  for (const Step s : {Step{1, 1}, Step{16, 16}, Step{33, 34}, Step{65, 68}, Step{101, 104}, Step{1000, 1024},
                       Step{100000, 4096}}) {
    EXPECT_EQ(engine::SpriteCache::RasterSize(s.pixels), s.raster) << s.pixels;
  }
  for (int px = 1; px <= 4096; ++px) {
    const int raster = engine::SpriteCache::RasterSize(px);
    ASSERT_GE(raster, px);
    ASSERT_LE(raster, px + px / 16 + 1);
  }
}

TEST_F(Caches, BrokenFilesAreLoggedOnceAndGiveNoTexture) {
  testing_support::TempDir dir;
  { std::ofstream(dir / "broken.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height"; }
  { std::ofstream(dir / "garbage.png") << "not a png at all"; }
  render_test::ErrorLog errors;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Cache().Get((dir / "broken.svg").string(), 50, 50), nullptr);
    EXPECT_EQ(Cache().Get((dir / "garbage.png").string(), 50, 50), nullptr);
    EXPECT_EQ(Cache().Get("art/none.svg", 50, 50), nullptr);
  }
  EXPECT_EQ(errors.messages.size(), 3u);
  EXPECT_EQ(Cache().TextureCount(), 0u);
}

TEST_F(Caches, EvictsTexturesNotDrawnLatelyOverTheBudget) {
  engine::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  engine::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
  ASSERT_TRUE(renderer);
  {
    // Room for one 64 x 64 texture.
    engine::SpriteCache cache(renderer.get(), 64 * 64 * 4);
    ASSERT_NE(cache.Get("art/shapes/square.svg", 64, 64), nullptr);
    ASSERT_NE(cache.Get("art/shapes/disc.svg", 64, 64), nullptr);
    cache.EndFrame();  // both drawn this frame: both stay, over budget for now
    EXPECT_EQ(cache.TextureCount(), 2u);
    ASSERT_NE(cache.Get("art/shapes/disc.svg", 64, 64), nullptr);
    cache.EndFrame();  // the square was not drawn: it goes
    EXPECT_EQ(cache.TextureCount(), 1u);
    EXPECT_EQ(cache.Bytes(), 64u * 64u * 4u);
  }
}

}  // namespace

namespace {

TEST_F(Caches, TextTexturesAreReusedAndBoundedByTheirBudget) {
  engine::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  engine::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
  ASSERT_TRUE(renderer);
  engine::FontLibrary fonts;
  engine::TextCache texts(renderer.get(), fonts, 1);  // over budget with any texture kept
  const auto label = [](int n) { return engine::TextDraw{.text = engine::Concat("Score ", n)}; };
  const engine::TextTexture first = texts.Get(label(1), 24, 0, 0);
  ASSERT_NE(first.texture, nullptr);
  EXPECT_TRUE(first.tinted);
  EXPECT_EQ(texts.Get(label(1), 24, 0, 0).texture, first.texture);
  EXPECT_NE(texts.Get(label(1), 25, 0, 0).texture, first.texture);
  for (int n = 2; n <= 10; ++n) ASSERT_NE(texts.Get(label(n), 24, 0, 0).texture, nullptr);
  texts.EndFrame();  // all drawn this frame: kept
  EXPECT_EQ(texts.TextureCount(), 11u);
  ASSERT_NE(texts.Get(label(5), 24, 0, 0).texture, nullptr);
  texts.EndFrame();  // only the one drawn again survives
  EXPECT_EQ(texts.TextureCount(), 1u);
  // An outline bakes the colours in: not tinted.
  const engine::TextTexture outlined =
      texts.Get({.text = "A", .color = {1, 0, 0, 1}, .outline = 2}, 24, 0, 2);
  ASSERT_NE(outlined.texture, nullptr);
  EXPECT_FALSE(outlined.tinted);
}

}  // namespace
