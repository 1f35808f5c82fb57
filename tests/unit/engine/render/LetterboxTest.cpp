#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Letterbox;
using engine::PixelRect;
using engine::Vec2;

struct FitCase {
  int width;
  int height;
  float scale;
  PixelRect viewport;
};

TEST(Letterbox, FitsTheCanvasIntoWindowsOfEveryShape) {
  const FitCase cases[] = {
      {750, 1334, 1, {0, 0, 750, 1334}},            // the reference itself
      {375, 667, 0.5f, {0, 0, 375, 667}},           // same shape, smaller
      {1500, 1334, 1, {375, 0, 750, 1334}},         // wider: bars left and right
      {750, 2000, 1, {0, 333, 750, 1334}},          // taller: bars above and below
      {1334, 750, 750.0f / 1334, {456, 0, 422, 750}},  // landscape
      {0, -5, 1.0f / 1334, {0, 0, 1, 1}},           // a minimised window counts as one pixel
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const Letterbox box(c.width, c.height);
    EXPECT_NEAR(box.Scale(), c.scale, 1e-6f);
    EXPECT_EQ(box.Viewport(), c.viewport);
  }
}

TEST(Letterbox, ConvertsBothWays) {
  const Letterbox box(1500, 1334);
  EXPECT_EQ(box.ToReference({375, 0}), (Vec2{0, 0}));
  EXPECT_EQ(box.ToReference({1125, 1334}), (Vec2{750, 1334}));
  EXPECT_EQ(box.ToPixels({375, 667}), (Vec2{750, 667}));
  EXPECT_TRUE(box.OnCanvas({400, 10}));
  EXPECT_FALSE(box.OnCanvas({100, 10}));  // on the left bar
  const Letterbox phone(1080, 1920);
  const Vec2 p{123.5f, 987.25f};
  const Vec2 back = phone.ToReference(phone.ToPixels(p));
  EXPECT_NEAR(back.x, p.x, 1e-3f);
  EXPECT_NEAR(back.y, p.y, 1e-3f);
}

}  // namespace
