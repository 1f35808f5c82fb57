#include "engine/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/PictureRaster.h"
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

engine::Vec2 SizeOf(SDL_Texture* texture) {
  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

TEST_F(Caches, OtherSizesOfAPictureAreServedByItsNearestTextureWithoutRasterising) {
  SDL_Texture* first = Cache().Get("art/shapes/disc.svg", 101, 101);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Cache().DrawRasterisations(), 1);  // nothing prepared it
  EXPECT_EQ(Cache().Get("art/shapes/disc.svg", 101, 101), first);
  EXPECT_EQ(Cache().Get("art/shapes/disc.svg", 300, 300), first);  // scaled up, for now
  SDL_Texture* big = Cache().Get("art/shapes/disc.svg", 300, 300);
  EXPECT_EQ(big, first);
  EXPECT_EQ(Cache().Rasterisations(), 1);
  EXPECT_EQ(Cache().StandInDraws(), 2);
  EXPECT_EQ(Cache().TextureCount(), 1u);
  EXPECT_EQ(Cache().NaturalSize("art/shapes/arrow.svg"), (engine::Vec2{64, 32}));
}

TEST_F(Caches, ASizeDrawnSteadilyGetsATextureOfItsOwnFromTheWorker) {
  ASSERT_NE(Cache().Get("art/shapes/disc.svg", 64, 64), nullptr);
  SDL_Texture* exact = nullptr;
  for (int frame = 0; frame < engine::SpriteCache::kSteadyFrames + 2 && !exact; ++frame) {
    SDL_Texture* drawn = Cache().Get("art/shapes/disc.svg", 200, 200);
    if (SizeOf(drawn) == engine::Vec2{200, 200}) exact = drawn;
    Cache().EndFrame();
    Cache().WaitForWorker();
    Cache().Upload(1);
  }
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(Cache().DrawRasterisations(), 1);  // only the very first, unprepared draw
  EXPECT_EQ(Cache().Rasterisations(), 2);
}

TEST_F(Caches, PreparedPicturesAreReadyBeforeTheirFirstDraw) {
  Cache().Prepare({{"art/shapes/disc.svg", 80, 80}, {"art/shapes/arrow.svg", 128, 0}, {"art/shapes/square.svg", 0, 0}});
  EXPECT_TRUE(Cache().Preparing());
  // A draw while the worker is still at it waits for it rather than rasterising itself.
  SDL_Texture* disc = Cache().Get("art/shapes/disc.svg", 80, 80);
  ASSERT_NE(disc, nullptr);
  Cache().WaitForWorker();
  Cache().Upload(1 << 30);
  EXPECT_FALSE(Cache().Preparing());
  EXPECT_EQ(SizeOf(disc), (engine::Vec2{80, 80}));
  EXPECT_EQ(SizeOf(Cache().Get("art/shapes/arrow.svg", 128, 64)), (engine::Vec2{128, 64}));  // aspect kept
  EXPECT_NE(Cache().Get("art/shapes/square.svg", 5, 5), nullptr);
  EXPECT_EQ(Cache().DrawRasterisations(), 0);
  EXPECT_EQ(Cache().Rasterisations(), 3);
}

TEST_F(Caches, AnSvgAskedForInAnotherAspectIsRasterisedStretchedToThatSize) {
  // arrow.svg is 64 x 32: blue shaft on the left, green head on the right.
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{256, 32}, Case{40, 120}, Case{128, 64}}) {
    const engine::PictureRaster raster = engine::RasterisePicture("art/shapes/arrow.svg", c.width, c.height);
    ASSERT_TRUE(raster.surface) << raster.error;
    EXPECT_EQ(raster.surface->w, c.width);
    EXPECT_EQ(raster.surface->h, c.height);
    // The picture fills the whole size: its shaft at the left edge's middle.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(raster.surface->pixels) +
                                                     raster.surface->pitch * (c.height / 2));
    EXPECT_EQ(row[1] >> 24, 0xffu) << c.width << "x" << c.height;
  }
}

TEST_F(Caches, SmallPicturesGetTintedCopiesExactWhenSteadyAndSharedWhenTheTintKeepsChanging) {
  // The fixture draws with the software renderer, for which the cache keeps small pictures'
  // pixels.
  SDL_Texture* square = Cache().Get("art/shapes/square.svg", 20, 20);
  ASSERT_NE(square, nullptr);
  const auto centre = [](SDL_Texture* texture) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return Uint32{0};
    const Uint32 pixel = static_cast<const Uint32*>(pixels)[10 * pitch / 4 + 10];
    SDL_UnlockTexture(texture);
    return pixel;
  };
  const std::int64_t before = Cache().TintedCopiesMade();
  // A fade: a new alpha every frame.
  for (int i = 0; i < 200; ++i) {
    EXPECT_NE(Cache().TintedCopy(square, {255, 128, 0, static_cast<Uint8>(255 - i)}), nullptr);
    Cache().EndFrame();
  }
  EXPECT_LE(Cache().TintedCopiesMade() - before, static_cast<std::int64_t>(engine::SpriteCache::kExactTints) + 16);

  // A steady tint is exact from its second frame on, and keeps its copy.
  (void)Cache().TintedCopy(square, {10, 200, 30, 255});
  Cache().EndFrame();
  SDL_Texture* steady = Cache().TintedCopy(square, {10, 200, 30, 255});
  Cache().EndFrame();
  EXPECT_EQ(Cache().TintedCopy(square, {10, 200, 30, 255}), steady);
  EXPECT_EQ(centre(steady), 0xff0ac81eu);

  // Big pictures keep no pixels: the renderer tints them itself.
  SDL_Texture* big = Cache().Get("art/shapes/arrow.svg", 400, 200);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(Cache().TintedCopy(big, {10, 200, 30, 255}), nullptr);
}

// A picture with both kept pixels and parts drawn apart gives all its bytes back when it goes.
TEST_F(Caches, APictureDrawnByItsPartsGivesItsBytesBackWhenItGoes) {
  testing_support::TempDir dir;
  const std::string half = (dir / "half.svg").string();
  std::ofstream(half) << "<svg xmlns='http://www.w3.org/2000/svg' width='150' height='150'>"
                         "<rect x='80' y='0' width='70' height='150' fill='#c98a4b'/></svg>";
  const std::size_t tintBytes = Cache().TintBytes();
  const std::size_t bytes = Cache().Bytes();
  SDL_Texture* picture = Cache().Get(half, 150, 150);  // 88 KiB: its pixels are kept
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(Cache().PartsOf(picture), nullptr);
  EXPECT_NE(Cache().TintedCopy(picture, {10, 200, 30, 255}), nullptr);
  for (std::uint64_t frame = 0; frame <= engine::SpriteCache::kKeepFrames + 1; ++frame) Cache().EndFrame();
  EXPECT_EQ(Cache().TintBytes(), tintBytes);
  EXPECT_EQ(Cache().Bytes(), bytes);
}

TEST(DeclaredPictureSize, ReadsPlainPixelSizesOfTheRootElementOnly) {
  testing_support::TempDir dir;
  struct Case {
    const char* header;
    std::optional<engine::Vec2> size;
  };
  const Case cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'>", engine::Vec2{64, 32}},
      {"<?xml version='1.0'?>\n<svg\n  width = \"12.5px\"\n  height=\" 8 \">", engine::Vec2{12.5f, 8}},
      {"<svg stroke-width='3' width='40' height='.5'>", engine::Vec2{40, 0.5f}},
      {"<svg width='50%' height='20'>", std::nullopt},
      {"<svg width='2em' height='20'>", std::nullopt},
      {"<svg width='0' height='20'>", std::nullopt},
      {"<svg width=\"10' height='20'>", std::nullopt},
      {"<svg viewBox='0 0 10 10'><rect width='10' height='10'/>", std::nullopt},
      {"<svg width='10' height", std::nullopt},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = (dir / ("case" + std::to_string(n++) + ".svg")).string();
    { std::ofstream(file) << c.header << "</svg>"; }
    EXPECT_EQ(engine::DeclaredPictureSize(file), c.size) << c.header;
    EXPECT_EQ(engine::DeclaredPictureSize(file), c.size) << "asked again: " << c.header;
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

TEST_F(Caches, EvictsTexturesNotDrawnLatelyOverTheBudgetButKeepsPreparedOnes) {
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

    cache.Prepare({{"art/shapes/arrow.svg", 64, 32}});
    cache.WaitForWorker();
    cache.Upload(1);
    for (int frame = 0; frame < 3; ++frame) cache.EndFrame();  // neither drawn, over budget
    EXPECT_EQ(cache.TextureCount(), 1u);
    EXPECT_EQ(cache.Bytes(), 64u * 32u * 4u);  // the prepared arrow stays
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

namespace {

// The fixture's window starts the font renderer.
class TextCaches : public render_test::RenderFixture {
 protected:
  TextCaches()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get())),
        texts_(renderer_.get(), fonts_) {}
  engine::SurfaceHandle surface_;
  engine::RendererHandle renderer_;
  engine::FontLibrary fonts_;
  engine::TextCache texts_;
};

TEST_F(TextCaches, MeasuringWithoutRenderingGivesTheRenderedSize) {
  struct Case {
    engine::TextDraw text;
    bool rendersToMeasure;
  };
  const Case cases[] = {{{.text = "Score 1234"}, false},
                        {{.text = "x5", .outline = 3, .font = "bold"}, false},
                        {{.text = "two\nlines"}, false},
                        {{.text = "Unlock in\n3 stars", .outline = 3, .font = "bold"}, false},
                        {{.text = "\nafter a blank\n\nline"}, false},
                        {{.text = "ends in a break\n"}, true},
                        {{.text = "a long line that wraps at the width", .wrapWidth = 1}, true}};
  for (const Case& c : cases) {
    const engine::TextDraw& text = c.text;
    const int outline = text.outline > 0 ? 3 : 0;
    const int wrap = text.wrapWidth > 0 ? 120 : 0;
    for (const int size : {23, 40}) {
      const std::int64_t renders = texts_.Renders();
      const engine::Vec2 measured = texts_.Measure(text, size, wrap, outline);
      EXPECT_EQ(texts_.Renders() > renders, c.rendersToMeasure) << text.text;
      const engine::TextTexture drawn = texts_.Get(text, size, wrap, outline);
      ASSERT_NE(drawn.texture, nullptr) << text.text;
      EXPECT_EQ(measured, (engine::Vec2{static_cast<float>(drawn.width), static_cast<float>(drawn.height)})) << text.text << " at " << size;
    }
  }
}

TEST_F(TextCaches, FaintTextWaitsForALaterFrameOnceAFrameHasRenderedItsShare) {
  // A screen fading in: its texts are faint, and more than a frame's share together.
  std::vector<engine::TextDraw> texts;
  for (int i = 0; i < 12; ++i) texts.push_back({.text = "Label number " + std::to_string(i), .color = {1, 1, 1, 0.1f}});
  int frames = 0;
  std::size_t drawn = 0;
  while (drawn < texts.size() && frames < 20) {
    drawn = 0;
    for (const engine::TextDraw& text : texts) drawn += texts_.Get(text, 120, 0, 0, false, true).texture != nullptr ? 1 : 0;
    texts_.EndFrame();
    ++frames;
  }
  EXPECT_EQ(drawn, texts.size());
  EXPECT_GT(frames, 1);
  EXPECT_EQ(texts_.Renders(), static_cast<std::int64_t>(texts.size()));  // each rendered once
  // Text that is seen does not wait, whatever was rendered this frame.
  for (int i = 0; i < 12; ++i) {
    const engine::TextDraw text{.text = "Shown " + std::to_string(i), .color = {1, 1, 1, 1}};
    EXPECT_NE(texts_.Get(text, 120, 0, 0, false, false).texture, nullptr) << i;
  }
}

TEST_F(TextCaches, APulsingSizeDrawsTheTextureScaledAndASteadySizeRendersOnce) {
  const engine::TextDraw score{.text = "12345"};
  ASSERT_NE(texts_.Get(score, 40, 0, 0, false).texture, nullptr);
  const std::int64_t first = texts_.Renders();
  // A pulse: a new size every frame, back at rest after it.
  for (int size = 48; size > 40; --size) {
    const engine::TextTexture t = texts_.Get(score, size, 0, 0, false);
    ASSERT_NE(t.texture, nullptr);
    EXPECT_FLOAT_EQ(t.scale, size / 40.0f);
    texts_.EndFrame();
  }
  EXPECT_EQ(texts_.Renders(), first);
  // A size that stays is rendered sharp after a few frames, once.
  for (int frame = 0; frame < engine::TextCache::kSteadyFrames + 5; ++frame) {
    (void)texts_.Get(score, 60, 0, 0, false);
    texts_.EndFrame();
  }
  EXPECT_EQ(texts_.Renders(), first + 1);
  EXPECT_FLOAT_EQ(texts_.Get(score, 60, 0, 0, false).scale, 1.0f);
}

}  // namespace
