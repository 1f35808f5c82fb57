// Draws into the off-screen software target and reads the pixels back.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/render/LayerCache.h"
#include "engine/render/PictureRaster.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SdlHandles.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::DrawSpace;
using render_test::Rgba;

constexpr engine::DrawLayer kCanvas{.space = DrawSpace::Canvas};

class Drawing : public render_test::RenderFixture {};

TEST_F(Drawing, CanvasRectLandsOnItsReferencePixelsInsideTheBars) {
  Paint().FillRect({.center = {375, 667}, .size = {200, 100}, .color = {1, 0, 0, 1}}, kCanvas);
  const engine::Image image = Frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  EXPECT_RGBA(AtReference(image, 375, 667), Rgba{255, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 280, 625), Rgba{255, 0, 0, 255});  // just inside a corner
  EXPECT_RGBA(AtReference(image, 375, 730), Rgba{0, 0, 0, 255});     // below it: the canvas colour
  EXPECT_RGBA(image.At(10, 300), Rgba{0x20, 0x20, 0x20, 255});       // the bar
  // Nothing is kept for the next frame.
  EXPECT_RGBA(AtReference(Frame(), 375, 667), Rgba{0, 0, 0, 255});
}

// A canvas-wide rect covers the whole canvas on a window whose scale leaves fractions of a
// pixel at its sides (1000 x 600: the canvas spans x 331.3 to 668.7): no column is left.
TEST(DrawingOddWindow, ACanvasWideRectCoversEveryColumnOfTheCanvas) {
  testing_support::HeadlessApp headless;
  auto& window = headless.App().AddSubsystem<engine::Window>(
      headless.App(), engine::WindowSettings{.width = 1000, .height = 600, .offscreen = true, .clearColor = {0, 0, 0, 1}});
  // As the UI draws it: clipped to the whole canvas.
  window.GetPainter().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {1, 0, 0, 1}},
                               {.space = DrawSpace::Canvas, .clip = {0, 0, 750, 1334}});
  // And a picture stretched over the canvas (plain white), as the screens' backgrounds are.
  window.GetPainter().DrawSprite({.file = "art/shapes/square.svg", .center = {375, 1000}, .size = {750, 668}, .tint = {1, 1, 1, 1}},
                                 {.space = DrawSpace::Canvas, .clip = {0, 0, 750, 1334}});
  headless.RunFrames(1);
  const engine::Image image = window.Capture();
  const engine::PixelRect v = window.GetLetterbox().Viewport();
  for (int x : {v.x, v.x + v.width / 2, v.x + v.width - 1}) {
    EXPECT_RGBA(image.At(x, 100), Rgba{255, 0, 0, 255}) << "column " << x;
    EXPECT_RGBA(image.At(x, 500), Rgba{255, 255, 255, 255}) << "the picture on column " << x;
  }
}

TEST_F(Drawing, WorldShapesGoThroughTheCamera) {
  GetWindow().MainCamera().SetPosition({10, 0});
  // The camera shows 10 world units over 1334 reference pixels: 133.4 per unit.
  Paint().FillCircle({.center = {10, 0}, .radius = 1, .color = {0, 1, 0, 1}});
  Paint().FillRect({.center = {11.5f, 3}, .size = {0.5f, 0.5f}, .color = {0, 0, 1, 1}});
  Paint().DrawLine({.from = {8, -3}, .to = {12, -3}, .thickness = 0.2f, .color = {1, 1, 0, 1}});
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 375, 667), Rgba{0, 255, 0, 255});
  EXPECT_RGBA(AtReference(image, 375 + 120, 667), Rgba{0, 255, 0, 255});  // 0.9 units right
  EXPECT_RGBA(AtReference(image, 375 + 150, 667), Rgba{0, 0, 0, 255});    // 1.12 units: outside
  EXPECT_RGBA(AtReference(image, 375 + 1.5f * 133.4f, 667 - 3 * 133.4f), Rgba{0, 0, 255, 255});  // y up
  EXPECT_RGBA(AtReference(image, 375, 667 + 3 * 133.4f), Rgba{255, 255, 0, 255});
}

TEST_F(Drawing, RoundedCornersRotationAndPolygons) {
  Paint().FillRect({.center = {200, 200}, .size = {200, 200}, .color = {1, 1, 1, 1}, .cornerRadius = 60}, kCanvas);
  // A 400 x 40 bar turned a quarter: it now stands upright.
  Paint().FillRect({.center = {550, 300}, .size = {400, 40}, .color = {1, 0, 0, 1}, .rotation = 90}, kCanvas);
  // An L: its notch stays empty.
  Paint().FillPolygon({.points = {{100, 800}, {500, 800}, {500, 900}, {200, 900}, {200, 1200}, {100, 1200}},
                       .color = {0, 0, 1, 1}},
                      kCanvas);
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 200, 200), Rgba{255, 255, 255, 255});
  EXPECT_RGBA(AtReference(image, 106, 106), Rgba{0, 0, 0, 255});  // the rounded-off corner
  EXPECT_RGBA(AtReference(image, 200, 104), Rgba{255, 255, 255, 255});  // a straight edge
  EXPECT_RGBA(AtReference(image, 550, 150), Rgba{255, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 660, 300), Rgba{0, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 150, 1100), Rgba{0, 0, 255, 255});
  EXPECT_RGBA(AtReference(image, 450, 850), Rgba{0, 0, 255, 255});
  EXPECT_RGBA(AtReference(image, 400, 1100), Rgba{0, 0, 0, 255});  // the notch
}

TEST_F(Drawing, LayerThenOrderThenSubmissionDecideWhatIsOnTop) {
  const auto square = [](Color color, float x) { return engine::RectDraw{.center = {x, 300}, .size = {100, 100}, .color = color}; };
  // Each pair overlaps at its centre; the expected winner is submitted first.
  Paint().FillRect(square({1, 0, 0, 1}, 150), {.space = DrawSpace::Canvas, .layer = 2});
  Paint().FillRect(square({0, 1, 0, 1}, 150), {.space = DrawSpace::Canvas, .layer = 1});
  Paint().FillRect(square({1, 0, 0, 1}, 375), {.space = DrawSpace::Canvas, .layer = 1, .order = 5});
  Paint().FillRect(square({0, 1, 0, 1}, 375), {.space = DrawSpace::Canvas, .layer = 1, .order = -5});
  Paint().FillRect(square({0, 1, 0, 1}, 600), kCanvas);
  Paint().FillRect(square({1, 0, 0, 1}, 600), kCanvas);
  // A world draw on a high layer covers a canvas draw on a lower one.
  Paint().FillCircle({.center = {0, 0}, .radius = 0.3f, .color = {0, 0, 1, 1}}, {.layer = 10});
  Paint().FillRect({.center = {375, 667}, .size = {100, 100}, .color = {1, 1, 1, 1}}, kCanvas);
  const engine::Image image = Frame();
  for (const float x : {150.0f, 375.0f, 600.0f}) {
    SCOPED_TRACE(x);
    EXPECT_RGBA(AtReference(image, x, 300), Rgba{255, 0, 0, 255});
  }
  EXPECT_RGBA(AtReference(image, 375, 667), Rgba{0, 0, 255, 255});
}

TEST_F(Drawing, ClipKeepsDrawsInsideTheirPartOfTheCanvas) {
  const engine::DrawLayer clipped{.space = DrawSpace::Canvas, .clip = {.x = 100, .y = 100, .width = 200, .height = 200}};
  Paint().FillRect({.center = {200, 200}, .size = {600, 600}, .color = {1, 0, 0, 1}}, clipped);
  Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {375, 667}, .size = {400, 400}},
                     {.space = DrawSpace::Canvas, .clip = {.x = 375, .y = 0, .width = 375, .height = 1334}});
  // Clipped away entirely: outside the canvas.
  Paint().FillRect({.center = {375, 1200}, .size = {100, 100}, .color = {0, 1, 0, 1}},
                   {.space = DrawSpace::Canvas, .clip = {.x = 800, .y = 0, .width = 50, .height = 50}});
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 200, 200), Rgba{255, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 80, 200), Rgba{0, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 200, 320), Rgba{0, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 300, 667), Rgba{0, 0, 0, 255});  // left half of the sprite cut off
  EXPECT_RGBA(AtReference(image, 450, 667), Rgba{255, 255, 255, 255});
  EXPECT_RGBA(AtReference(image, 375, 1200), Rgba{0, 0, 0, 255});
}

TEST_F(Drawing, PngSpritesAreScaledToTheirDrawnSize) {
  testing_support::TempDir dir;
  // A 4 x 2 image: left half blue, right half yellow.
  engine::SurfaceHandle png(SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      auto* p = static_cast<Uint8*>(png->pixels) + y * png->pitch + x * 4;
      const Uint8 pixel[4] = {static_cast<Uint8>(x < 2 ? 0 : 255), static_cast<Uint8>(x < 2 ? 0 : 255),
                              static_cast<Uint8>(x < 2 ? 255 : 0), 255};
      std::copy(pixel, pixel + 4, p);
    }
  }
  ASSERT_EQ(IMG_SavePNG(png.get(), (dir / "two.png").string().c_str()), 0);
  Paint().DrawSprite({.file = (dir / "two.png").string(), .center = {375, 667}, .size = {0, 200}}, kCanvas);
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 250, 667), Rgba{0, 0, 255, 255}, 24);  // 400 wide from the aspect
  EXPECT_RGBA(AtReference(image, 500, 667), Rgba{255, 255, 0, 255}, 24);
  EXPECT_RGBA(AtReference(image, 375, 780), Rgba{0, 0, 0, 255});
}

TEST_F(Drawing, AlphaBlendsOverWhatIsBelow) {
  Paint().FillRect({.center = {375, 667}, .size = {300, 300}, .color = {1, 1, 1, 1}}, kCanvas);
  Paint().FillCircle({.center = {375, 667}, .radius = 100, .color = {0, 0, 1, 0.5f}}, kCanvas);
  Paint().FillRect({.center = {375, 200}, .size = {100, 100}, .color = {1, 0, 0, 0}}, kCanvas);  // invisible
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 375, 667), Rgba{127, 127, 255, 255}, 3);
  EXPECT_RGBA(AtReference(image, 375, 200), Rgba{0, 0, 0, 255});
}

TEST_F(Drawing, SvgSpritesAreTintedTurnedAndKeepTheirAspect) {
  // square.svg is plain white: the tint is its colour.
  Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {150, 150}, .size = {100, 100}, .tint = {1, 0.5f, 0, 1}},
                     kCanvas);
  // arrow.svg (64 x 32) points right: blue shaft, green head. Height follows from the width.
  Paint().DrawSprite({.file = "art/shapes/arrow.svg", .center = {500, 150}, .size = {256, 0}}, kCanvas);
  // Turned a quarter counter-clockwise it points up.
  Paint().DrawSprite({.file = "art/shapes/arrow.svg", .center = {375, 800}, .size = {256, 0}, .rotation = 90}, kCanvas);
  // Mirrored it points left.
  Paint().DrawSprite({.file = "art/shapes/arrow.svg", .center = {375, 400}, .size = {256, 128}, .flipX = true}, kCanvas);
  // Half transparent over white.
  Paint().FillRect({.center = {150, 1100}, .size = {200, 200}, .color = {1, 1, 1, 1}}, kCanvas);
  Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {150, 1100}, .size = {100, 100}, .tint = {0, 0, 0, 0.5f}},
                     kCanvas);
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 150, 150), Rgba{255, 128, 0, 255});
  EXPECT_RGBA(AtReference(image, 150, 210), Rgba{0, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 430, 150), Rgba{0, 0, 255, 255}, 24);  // shaft, left
  EXPECT_RGBA(AtReference(image, 600, 150), Rgba{0, 255, 0, 255}, 24);  // head, right
  EXPECT_RGBA(AtReference(image, 500, 230), Rgba{0, 0, 0, 255});        // 128 tall: nothing 80 below
  EXPECT_RGBA(AtReference(image, 375, 900), Rgba{0, 0, 255, 255}, 24);  // shaft now below
  EXPECT_RGBA(AtReference(image, 375, 700), Rgba{0, 255, 0, 255}, 24);  // head now above
  EXPECT_RGBA(AtReference(image, 300, 400), Rgba{0, 255, 0, 255}, 24);
  EXPECT_RGBA(AtReference(image, 450, 400), Rgba{0, 0, 255, 255}, 24);
  EXPECT_RGBA(AtReference(image, 150, 1100), Rgba{128, 128, 128, 255}, 3);
}

TEST_F(Drawing, AWorldPictureIsCopiedAtItsTexturesOwnSizeFromAWholePixel) {
  // 66.7 window pixels per world unit: 0.31 units are 20.7 pixels, a texture of 21. Drawn
  // at a fraction of a pixel it still covers 21 columns and rows, not 20 squeezed.
  Paint().FillRect({.center = {0, 0}, .size = {4, 4}, .color = {0, 0, 0, 1}});
  Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {0.0037f, -0.0051f}, .size = {0.31f, 0.31f}});
  const engine::Image image = Frame();
  const auto white = [&](int x, int y) { return image.At(x, y)[0] > 200; };
  const int cx = 50 + 375 / 2;
  const int cy = 667 / 2;
  int columns = 0;
  int rows = 0;
  for (int d = -20; d <= 20; ++d) {
    columns += white(cx + d, cy) ? 1 : 0;
    rows += white(cx, cy + d) ? 1 : 0;
  }
  EXPECT_EQ(columns, 21);
  EXPECT_EQ(rows, 21);
}

TEST_F(Drawing, AUiPictureAPixelOffItsTextureAfterRoundingIsDrawnAtTheTexturesSize) {
  // 41.2 reference pixels are 20.6 window pixels, a texture of 21; centred on window pixel
  // 100 its edges round to 90 and 110, 20 columns. It is drawn 21 wide, not squeezed.
  Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {100, 400}, .size = {41.2f, 41.2f}}, kCanvas);
  const engine::Image image = Frame();
  int columns = 0;
  for (int x = 80; x < 120; ++x) columns += image.At(x, 200)[0] > 200 ? 1 : 0;
  EXPECT_EQ(columns, 21);
}

TEST_F(Drawing, AnOpaquePictureHasNoAlphaChannelAndStillFades) {
  const engine::PictureRaster raster = engine::RasterisePicture("art/shapes/square.svg", 30, 30);
  ASSERT_TRUE(raster.surface);
  EXPECT_TRUE(raster.opaque);
  EXPECT_EQ(raster.surface->format->Amask, 0u);
  // Abutting stripes rasterised at a fraction of their size leave faint seams and a part-covered
  // last row: still solid, as is a last column covered unevenly by overlapping shapes. A hole is not.
  testing_support::TempDir dir;
  const std::string stripes = (dir / "stripes.svg").string();
  const std::string holed = (dir / "holed.svg").string();
  const std::string layered = (dir / "layered.svg").string();
  {
    std::ofstream(layered) << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='16'>"
                              "<rect x='0' y='0' width='63.5' height='16' fill='#d39556'/><rect x='0' y='0' width='63.5' height='8' fill='#c98a4b'/></svg>";
    std::ofstream(stripes) << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='16'>"
                              "<rect x='0' y='0' width='8' height='16' fill='#d39556'/><rect x='8' y='0' width='56' height='16' fill='#c98a4b'/></svg>";
    std::ofstream(holed) << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='16'>"
                            "<rect x='0' y='0' width='30' height='16' fill='#d39556'/><rect x='34' y='0' width='30' height='16' fill='#c98a4b'/></svg>";
  }
  EXPECT_TRUE(engine::RasterisePicture(stripes, 123, 31).opaque);
  EXPECT_TRUE(engine::RasterisePicture(layered, 0, 0).opaque);
  EXPECT_FALSE(engine::RasterisePicture(holed, 123, 31).opaque);
  // Too big for a tinted copy: the renderer fades it itself, over white.
  Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {1, 1, 1, 1}}, kCanvas);
  Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {375, 667}, .size = {700, 700}, .tint = {0, 0, 0.5f, 0.25f}},
                     kCanvas);
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 375, 667), Rgba{191, 191, 223, 255}, 3);
  EXPECT_RGBA(AtReference(image, 375, 1200), Rgba{255, 255, 255, 255});
}

TEST_F(Drawing, ABigPictureIsDrawnByItsPartsWithItsClearOnesLeftOutAndItsSolidOnesCopied) {
  // 256 x 256 pixels at this window's scale: a clear top-left quarter, a solid red top-right
  // one and a half-transparent blue bottom half, drawn over green.
  testing_support::TempDir dir;
  const std::string file = (dir / "quarters.svg").string();
  std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='512' height='512'>"
                         "<rect x='256' y='0' width='256' height='256' fill='#ff0000'/>"
                         "<rect x='0' y='256' width='512' height='256' fill='#0000ff' fill-opacity='0.5'/></svg>";
  Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {0, 1, 0, 1}}, kCanvas);
  Paint().DrawSprite({.file = file, .center = {375, 667}, .size = {512, 512}, .tint = {1, 1, 1, 1}}, kCanvas);
  const engine::Image image = Frame();
  engine::SpriteCache& sprites = GetWindow().GetRasterizer().Sprites();
  const engine::SpriteCache::Parts* parts = sprites.PartsOf(sprites.Get(file, 256, 256));
  ASSERT_NE(parts, nullptr);
  EXPECT_TRUE(std::any_of(parts->solids.begin(), parts->solids.end(), [](const auto& solid) { return solid != nullptr; }));
  EXPECT_RGBA(AtReference(image, 375 - 128, 667 - 128), Rgba{0, 255, 0, 255});
  EXPECT_RGBA(AtReference(image, 375 + 128, 667 - 128), Rgba{255, 0, 0, 255});
  EXPECT_RGBA(AtReference(image, 375 + 250, 667 - 250), Rgba{255, 0, 0, 255});  // its corner
  EXPECT_RGBA(AtReference(image, 375, 667 + 128), Rgba{0, 128, 127, 255}, 3);
  EXPECT_RGBA(AtReference(image, 375, 667 + 270), Rgba{0, 255, 0, 255});  // below it
  // Faded, the solid part is blended too.
  Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {0, 1, 0, 1}}, kCanvas);
  Paint().DrawSprite({.file = file, .center = {375, 667}, .size = {512, 512}, .tint = {1, 1, 1, 0.5f}}, kCanvas);
  EXPECT_RGBA(AtReference(Frame(), 375 + 128, 667 - 128), Rgba{128, 127, 0, 255}, 3);
}

TEST_F(Drawing, AFadeOfOneColourIsDrawnInRowsAsItWouldBeBlended) {
  // A bar shading down to nothing, over red: drawn as faded rows on the left, and on the
  // right tinted a level darker, which blends it a pixel at a time.
  testing_support::TempDir dir;
  const std::string file = (dir / "shade.svg").string();
  std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='256'><defs>"
                         "<linearGradient id='g' x1='0%' y1='0%' x2='0%' y2='100%'>"
                         "<stop offset='0' stop-color='#0B1324' stop-opacity='0.75'/>"
                         "<stop offset='1' stop-color='#0B1324' stop-opacity='0'/></linearGradient></defs>"
                         "<rect width='300' height='256' fill='url(#g)'/></svg>";
  const float darker = 254.0f / 255;
  for (const float fade : {1.0f, 0.5f}) {
    Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {1, 0, 0, 1}}, kCanvas);
    Paint().DrawSprite({.file = file, .center = {200, 667}, .size = {300, 256}, .tint = {1, 1, 1, fade}}, kCanvas);
    Paint().DrawSprite({.file = file, .center = {550, 667}, .size = {300, 256}, .tint = {darker, darker, darker, fade}},
                       kCanvas);
    const engine::Image image = Frame();
    for (const float y : {541.0f, 600.0f, 667.0f, 740.0f, 793.0f}) {
      EXPECT_RGBA(AtReference(image, 200, y), AtReference(image, 550, y), 2) << "row " << y << " at " << fade;
    }
    if (fade == 1) {
      EXPECT_RGBA(AtReference(image, 200, 541), Rgba{73, 14, 27, 255}, 4);  // three quarters of its colour
    }
  }
  engine::SpriteCache& sprites = GetWindow().GetRasterizer().Sprites();
  EXPECT_NE(sprites.RowShadeFor(sprites.Get(file, 150, 128)), nullptr);
}

TEST_F(Drawing, ACachedLayerUnderAnOpaqueBandIsWholeAgainWhenTheBandGoes) {
  // A cached background (a green field) and, over its lower half, an opaque picture across
  // the whole width: the rows under it are neither redrawn nor copied.
  const auto frame = [&](bool band, float pulse) {
    Paint().CacheLayers({.space = DrawSpace::World, .firstLayer = 0, .lastLayer = 1, .scale = pulse, .opaque = true});
    Paint().FillRect({.center = {0, 0}, .size = {40, 40}, .color = {0, 1, 0, 1}}, {.space = DrawSpace::World, .layer = 0});
    if (band) {
      Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {375, 1000}, .size = {760, 668}},
                         {.space = DrawSpace::Canvas, .layer = 5});
    }
    return Frame();
  };
  for (const float pulse : {1.03f, 1.0f}) {
    const engine::Image image = frame(true, pulse);
    EXPECT_RGBA(AtReference(image, 375, 600), Rgba{0, 255, 0, 255}) << pulse;
    EXPECT_RGBA(AtReference(image, 375, 664), Rgba{0, 255, 0, 255}) << "just above the band, " << pulse;
    EXPECT_RGBA(AtReference(image, 375, 1100), Rgba{255, 255, 255, 255}) << pulse;
  }
  const engine::Image after = frame(false, 1);
  EXPECT_RGBA(AtReference(after, 375, 1100), Rgba{0, 255, 0, 255});
  EXPECT_RGBA(AtReference(after, 375, 1330), Rgba{0, 255, 0, 255});
}

TEST_F(Drawing, ACachedLayerIsDrawnAgainOnlyWhenAColourChangesByAStepThatShows) {
  const auto frame = [&](float green) {
    Paint().CacheLayers({.space = DrawSpace::World, .firstLayer = 0, .lastLayer = 1, .opaque = true});
    Paint().FillRect({.center = {0, 0}, .size = {40, 40}, .color = {0, green, 0, 1}}, {.space = DrawSpace::World, .layer = 0});
    return Frame();
  };
  const engine::Rasterizer& rasterizer = GetWindow().GetRasterizer();
  (void)frame(0.5f);
  const std::int64_t first = rasterizer.LayerRedraws();
  EXPECT_RGBA(AtReference(frame(0.5f + 0.4f / 255), 375, 667), Rgba{0, 128, 0, 255});  // the same byte
  EXPECT_EQ(rasterizer.LayerRedraws(), first);
  EXPECT_RGBA(AtReference(frame(0.5f + 1.5f / 255), 375, 667), Rgba{0, 129, 0, 255});
  EXPECT_EQ(rasterizer.LayerRedraws(), first + 1);
}

TEST_F(Drawing, ACachedLayerCrossFadesBetweenTwoLooksWithoutDrawingEitherAgain) {
  // Red fading out on layer 0, green fading in on layer 2, a white square over both looks.
  const auto frame = [&](float fadeIn, float pulse, Color out = {1, 0, 0, 1}, Color in = {0, 1, 0, 1}) {
    Paint().CacheLayers({.space = DrawSpace::World, .firstLayer = 0, .lastLayer = 3, .scale = pulse, .opaque = true,
                         .fadeInFirstLayer = 2, .fadeIn = fadeIn});
    Paint().FillRect({.center = {0, 0}, .size = {40, 40}, .color = out}, {.space = DrawSpace::World, .layer = 0});
    Paint().FillRect({.center = {0, 0}, .size = {40, 40}, .color = in}, {.space = DrawSpace::World, .layer = 2});
    for (const int layer : {1, 3}) {
      Paint().FillRect({.center = {0, 0}, .size = {1, 1}, .color = {1, 1, 1, 1}}, {.space = DrawSpace::World, .layer = layer});
    }
    return Frame();
  };
  const engine::Rasterizer& rasterizer = GetWindow().GetRasterizer();
  EXPECT_RGBA(AtReference(frame(0, 1), 375, 300), Rgba{255, 0, 0, 255});
  EXPECT_EQ(rasterizer.LayerRedraws(), 1);  // the look fading in is left out until it shows
  // It is drawn in a frame of its own and blended from the next.
  EXPECT_RGBA(AtReference(frame(0.1f, 1), 375, 300), Rgba{255, 0, 0, 255});
  EXPECT_EQ(rasterizer.LayerRedraws(), 2);
  struct Case {
    float fadeIn;
    float pulse;
    Rgba expected;
  };
  for (const Case& c : {Case{0.25f, 1, {191, 64, 0, 255}}, Case{0.5f, 1, {128, 127, 0, 255}},
                        Case{0.5f, 1.03f, {128, 127, 0, 255}}, Case{0.75f, 1.03f, {64, 191, 0, 255}},
                        Case{1, 1, {0, 255, 0, 255}}}) {
    const engine::Image image = frame(c.fadeIn, c.pulse);
    EXPECT_RGBA(AtReference(image, 375, 300), c.expected, 2) << c.fadeIn << " at " << c.pulse;
    EXPECT_RGBA(AtReference(image, 375, 667), Rgba{255, 255, 255, 255}) << c.fadeIn << " at " << c.pulse;
  }
  EXPECT_EQ(rasterizer.LayerRedraws(), 2);  // each look drawn once
  // Over: the group's own layers take the new look, which it has drawn already.
  EXPECT_RGBA(AtReference(frame(0, 1, {0, 1, 0, 1}), 375, 300), Rgba{0, 255, 0, 255});
  EXPECT_EQ(rasterizer.LayerRedraws(), 2);
  // Both looks new at once: one is drawn a frame, and the blend shows in the third.
  for (const std::int64_t redraws : {3, 4}) {
    EXPECT_RGBA(AtReference(frame(0.5f, 1, {0, 0, 1, 1}, {1, 1, 1, 1}), 375, 300), Rgba{0, 0, 255, 255});
    EXPECT_EQ(rasterizer.LayerRedraws(), redraws);
  }
  EXPECT_RGBA(AtReference(frame(0.5f, 1, {0, 0, 1, 1}, {1, 1, 1, 1}), 375, 300), Rgba{128, 128, 255, 255}, 2);
  EXPECT_EQ(rasterizer.LayerRedraws(), 4);
}

TEST_F(Drawing, APulsingCachedLayerZoomsAboutItsPivotUpToTheCanvasEdges) {
  // A blue canvas with a red band down its left edge and a green one along its foot, zoomed
  // by a quarter about the middle: the bands move out, the bars beside the canvas stay.
  const auto frame = [&](float pulse) {
    Paint().CacheLayers({.space = DrawSpace::Canvas, .firstLayer = 0, .lastLayer = 0, .pivot = {375, 667}, .scale = pulse, .opaque = true});
    const engine::DrawLayer layer{.space = DrawSpace::Canvas, .layer = 0};
    Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {0, 0, 1, 1}}, layer);
    Paint().FillRect({.center = {50, 667}, .size = {100, 1334}, .color = {1, 0, 0, 1}}, layer);
    Paint().FillRect({.center = {375, 1234}, .size = {750, 200}, .color = {0, 1, 0, 1}}, layer);
    return Frame();
  };
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, bar{32, 32, 32, 255};
  for (const float pulse : {1.0f, 1.25f}) {
    const engine::Image image = frame(pulse);
    // The band's inner edge at 100, and the foot's top at 1134, as the zoom moves them.
    const float inner = 375 + (100 - 375) * pulse;
    const float top = 667 + (1134 - 667) * pulse;
    EXPECT_RGBA(AtReference(image, inner - 8, 667), red) << pulse;
    EXPECT_RGBA(AtReference(image, inner + 8, 667), blue) << pulse;
    EXPECT_RGBA(AtReference(image, 375, top - 8), blue) << pulse;
    EXPECT_RGBA(AtReference(image, 375, top + 8), green) << pulse;
    EXPECT_RGBA(AtReference(image, 2, 667), red) << pulse;
    EXPECT_RGBA(AtReference(image, 748, 1330), green) << pulse;
    EXPECT_RGBA(AtReference(image, -20, 667), bar) << pulse;
    EXPECT_RGBA(AtReference(image, 770, 667), bar) << pulse;
  }
}

TEST_F(Drawing, TheFirstCachedBackgroundTakesTexturesMadeWhileNoGroupWasDrawn) {
  const engine::Rasterizer& rasterizer = GetWindow().GetRasterizer();
  // A splash: nothing cached, the spare textures made one a frame.
  for (std::size_t i = 0; i < engine::LayerCache::kSpares; ++i) {
    Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {0, 0, 1, 1}}, kCanvas);
    (void)Frame();
  }
  // The scene: a background cached with its cross-fade's looks, none of them made now.
  const auto frame = [&](float fadeIn) {
    Paint().CacheLayers({.space = DrawSpace::World, .firstLayer = 0, .lastLayer = 3, .opaque = true, .fadeInFirstLayer = 2,
                         .fadeIn = fadeIn});
    Paint().FillRect({.center = {0, 0}, .size = {40, 40}, .color = {1, 0, 0, 1}}, {.space = DrawSpace::World, .layer = 0});
    Paint().FillRect({.center = {0, 0}, .size = {40, 40}, .color = {0, 1, 0, 1}}, {.space = DrawSpace::World, .layer = 2});
    return Frame();
  };
  EXPECT_RGBA(AtReference(frame(0), 375, 300), Rgba{255, 0, 0, 255});
  for (const float fadeIn : {0.0f, 0.0f, 0.5f, 0.5f}) (void)frame(fadeIn);
  EXPECT_RGBA(AtReference(frame(0.5f), 375, 300), Rgba{128, 127, 0, 255}, 2);
  EXPECT_EQ(rasterizer.LayerTexturesMade(), 0);
}

TEST_F(Drawing, ABigTranslucentFillBlendsAsASmallOneDoes) {
  // A dimming cover over the whole canvas, a small translucent rect and a full-width band in
  // another colour, over red.
  Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {1, 0, 0, 1}}, kCanvas);
  Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {0, 0, 0, 0.5f}}, kCanvas);
  Paint().FillRect({.center = {100, 100}, .size = {40, 40}, .color = {0, 0, 0, 0.5f}}, kCanvas);
  Paint().FillRect({.center = {375, 1100}, .size = {750, 400}, .color = {0, 0, 1, 0.25f}}, kCanvas);
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 375, 300), Rgba{128, 0, 0, 255}, 2);
  EXPECT_RGBA(AtReference(image, 100, 100), Rgba{64, 0, 0, 255}, 2);
  EXPECT_RGBA(AtReference(image, 375, 903), Rgba{96, 0, 64, 255}, 2);
  EXPECT_RGBA(AtReference(image, 375, 1297), Rgba{96, 0, 64, 255}, 2);  // its last rows
  EXPECT_RGBA(AtReference(image, 375, 1304), Rgba{128, 0, 0, 255}, 2);
}

TEST_F(Drawing, SpritesOfOneImageKeepTheirPlaceAmongOtherDraws) {
  // Sprites of one texture are batched; a shape between two of them must stay between.
  const auto white = [](float side) {
    return engine::SpriteDraw{.file = "art/shapes/square.svg", .center = {375, 667}, .size = {side, side}};
  };
  Paint().DrawSprite(white(300), {.space = DrawSpace::Canvas, .layer = 0});
  Paint().FillRect({.center = {375, 667}, .size = {200, 200}, .color = {1, 0, 0, 1}}, {.space = DrawSpace::Canvas, .layer = 1});
  Paint().DrawSprite(white(50), {.space = DrawSpace::Canvas, .layer = 2});
  const engine::Image image = Frame();
  EXPECT_RGBA(AtReference(image, 375, 667), Rgba{255, 255, 255, 255});  // the small one on top
  EXPECT_RGBA(AtReference(image, 375, 667 - 75), Rgba{255, 0, 0, 255});  // the shape over the big one
  EXPECT_RGBA(AtReference(image, 375, 667 - 125), Rgba{255, 255, 255, 255});
}

TEST_F(Drawing, TextIsDrawnAlignedAndOutlined) {
  const engine::TextDraw text{.text = "HH", .position = {375, 300}, .size = 120, .color = {1, 1, 1, 1}};
  const engine::Vec2 size = GetWindow().MeasureText(text, DrawSpace::Canvas);
  EXPECT_GT(size.x, 100);
  EXPECT_GT(size.y, 100);
  Paint().DrawText(text, kCanvas);
  // Left-aligned at x 100: nothing to the left of it, ink to the right.
  Paint().DrawText({.text = "H", .position = {100, 700}, .size = 120, .color = {1, 0, 0, 1}, .align = engine::TextAlign::Left},
                   kCanvas);
  Paint().DrawText({.text = "O", .position = {375, 1100}, .size = 200, .color = {1, 1, 1, 1}, .outline = 12,
                    .outlineColor = {1, 0, 0, 1}},
                   kCanvas);
  const engine::Image image = Frame();
  const auto count = [&](float x0, float y0, float x1, float y1, auto match) {
    int n = 0;
    for (float y = y0; y < y1; y += 2) {
      for (float x = x0; x < x1; x += 2) n += match(AtReference(image, x, y)) ? 1 : 0;
    }
    return n;
  };
  const auto white = [](Rgba c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
  const auto red = [](Rgba c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; };
  EXPECT_GT(count(375 - size.x / 2, 300 - size.y / 2, 375 + size.x / 2, 300 + size.y / 2, white), 50);
  EXPECT_EQ(count(0, 200, 375 - size.x / 2 - 4, 400, white), 0);
  EXPECT_GT(count(100, 640, 200, 760, red), 20);
  EXPECT_EQ(count(0, 640, 96, 760, red), 0);
  EXPECT_GT(count(250, 950, 500, 1250, white), 20);  // the fill
  EXPECT_GT(count(250, 950, 500, 1250, red), 20);    // and its outline
}

TEST_F(Drawing, MissingFontOrImageIsLoggedOnceAndSkipped) {
  render_test::ErrorLog errors;
  for (int frame = 0; frame < 3; ++frame) {
    Paint().DrawText({.text = "hello", .position = {375, 300}, .font = "no-such-font"}, kCanvas);
    Paint().DrawSprite({.file = "art/shapes/missing.svg", .center = {375, 667}, .size = {100, 100}}, kCanvas);
    Paint().FillRect({.center = {375, 1000}, .size = {50, 50}, .color = {1, 0, 0, 1}}, kCanvas);
    const engine::Image image = Frame();
    EXPECT_RGBA(AtReference(image, 375, 1000), Rgba{255, 0, 0, 255});  // the rest still draws
  }
  EXPECT_EQ(errors.messages.size(), 2u);
}

TEST_F(Drawing, DegenerateShapesDrawNothing) {
  render_test::ErrorLog errors;
  Paint().FillRect({.center = {375, 667}, .size = {0, 100}, .color = {1, 0, 0, 1}}, kCanvas);
  Paint().FillRect({.center = {NAN, 667}, .size = {100, 100}, .color = {1, 0, 0, 1}}, kCanvas);
  Paint().FillCircle({.center = {375, 667}, .radius = 1e30f, .color = {1, 0, 0, 1}}, kCanvas);
  Paint().FillRect({.center = {375, 667}, .size = {100, 100}, .color = {1, 0, 0, 1}, .rotation = NAN}, kCanvas);
  Paint().DrawLine({.from = {0, 0}, .to = {750, 1334}, .thickness = NAN, .color = {1, 0, 0, 1}}, kCanvas);
  Paint().DrawLine({.from = {375, 667}, .to = {375, 667}, .color = {1, 0, 0, 1}}, kCanvas);
  Paint().FillPolygon({.points = {{0, 0}, {10, 10}}, .color = {1, 0, 0, 1}}, kCanvas);
  Paint().DrawSprite({.file = "art/shapes/square.svg", .center = {375, 667}, .size = {1e9f, 1e9f}}, kCanvas);
  Paint().DrawText({.text = "", .position = {375, 667}}, kCanvas);
  EXPECT_RGBA(AtReference(Frame(), 375, 667), Rgba{0, 0, 0, 255});
  EXPECT_TRUE(errors.messages.empty());
}

}  // namespace
