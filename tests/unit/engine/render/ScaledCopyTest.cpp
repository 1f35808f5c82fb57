/*
 * Checks the whole-pixel rectangles that engine::VisiblePartOfScaledCopy gives for a scaled copy
 * cut to a clip. A table of zoomed, shifted and letterboxed copies runs through one loop, which
 * maps the edges of the returned target back through the full copy's scale and compares them with
 * the returned source. The checks after the loop cover a filled clip, no overlap, empty rectangles
 * and a very narrow part.
 */
#include "engine/render/ScaledCopy.h"

#include <gtest/gtest.h>

namespace {

// Shared edges count as inside, so a part that fills the clip exactly passes.
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

TEST(ScaledCopy, OnlyThePartInsideTheClipIsCopiedWithItsEdgesWhereTheWholeCopyPutsThem) {
  const SDL_Rect window{0, 0, 1080, 1920};
  struct Case {
    const char* name;
    SDL_Rect source;
    SDL_FRect target;
    SDL_Rect clip;
  };
  for (const Case& c : {
           Case{"zoomed about the middle", window, {-27, -48, 1134, 2016}, window},
           Case{"zoomed about a point low down", window, {-27.5f, -90.25f, 1134, 2016}, window},
           Case{"a band of rows, clipped above a hidden floor", {0, 0, 1080, 1500}, {-40, -60.5f, 1160, 1611.1f}, {0, 0, 1080, 1450}},
           Case{"letterboxed", {50, 0, 375, 667}, {3.1f, -83.4f, 468.75f, 833.75f}, {50, 0, 375, 667}},
       }) {
    const auto part = engine::VisiblePartOfScaledCopy(c.source, c.target, c.clip);
    ASSERT_TRUE(part) << c.name;
    EXPECT_TRUE(Inside(part->target, c.clip)) << c.name;
    EXPECT_TRUE(Inside(part->source, c.source)) << c.name;
    // Each edge of the part maps back to within half a picture pixel of the whole copy's.
    const float perX = static_cast<float>(c.source.w) / c.target.w;
    const float perY = static_cast<float>(c.source.h) / c.target.h;
    const auto sourceX = [&](float x) { return static_cast<float>(c.source.x) + (x - c.target.x) * perX; };
    const auto sourceY = [&](float y) { return static_cast<float>(c.source.y) + (y - c.target.y) * perY; };
    // In the first case the scale is 1134 / 1080 = 1.05, so target x 0 maps back to 27 / 1.05 =
    // 25.71: source x 26 passes, 25 would be 0.71 off.
    EXPECT_NEAR(part->source.x, sourceX(static_cast<float>(part->target.x)), 0.5f) << c.name;
    EXPECT_NEAR(part->source.x + part->source.w, sourceX(static_cast<float>(part->target.x + part->target.w)), 0.5f) << c.name;
    EXPECT_NEAR(part->source.y, sourceY(static_cast<float>(part->target.y)), 0.5f) << c.name;
    EXPECT_NEAR(part->source.y + part->source.h, sourceY(static_cast<float>(part->target.y + part->target.h)), 0.5f) << c.name;
  }
  // Zoomed over the whole clip, the part fills it.
  const auto zoomed = engine::VisiblePartOfScaledCopy(window, {-27, -48, 1134, 2016}, window);
  ASSERT_TRUE(zoomed);
  EXPECT_TRUE(SDL_RectEquals(&zoomed->target, &window));
  // Nothing inside the clip, or a copy of nothing: no part.
  EXPECT_FALSE(engine::VisiblePartOfScaledCopy(window, {1100, 0, 500, 500}, window));
  EXPECT_FALSE(engine::VisiblePartOfScaledCopy({0, 0, 0, 10}, {0, 0, 50, 50}, window));
  EXPECT_FALSE(engine::VisiblePartOfScaledCopy(window, {0, 0, 50, 50}, {0, 0, 0, 0}));
  // A sliver showing less than a picture pixel still gets the one under it.
  const auto sliver = engine::VisiblePartOfScaledCopy({0, 0, 10, 10}, {-95, 0, 100, 100}, window);
  ASSERT_TRUE(sliver);
  // One picture pixel covers ten window pixels here, so the visible 0 to 5 maps back to 9.5 to 10
  // and the source widens to the whole last pixel.
  EXPECT_EQ(sliver->source.x, 9);
  EXPECT_EQ(sliver->source.w, 1);
  EXPECT_EQ(sliver->target.w, 5);
}

}  // namespace
