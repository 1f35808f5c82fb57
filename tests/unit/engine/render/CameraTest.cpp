#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct CameraCase {
  Vec2 position;
  float halfHeight;
  Vec2 world;
  Vec2 reference;
};

TEST(Camera, WorldToReferenceAndBack) {
  const float halfWidth5 = 5 * 750.0f / 1334.0f;
  const CameraCase cases[] = {
      {{0, 0}, 5, {0, 0}, {375, 667}},                      // centre
      {{0, 0}, 5, {0, 5}, {375, 0}},                        // top edge: y up in the world, down on the canvas
      {{0, 0}, 5, {-halfWidth5, -5}, {0, 1334}},            // bottom-left corner
      {{0, 0}, 5, {halfWidth5, 0}, {750, 667}},             // right edge
      {{2, 3}, 5, {2, 3}, {375, 667}},                      // follows the camera
      {{2, 3}, 10, {2, 8}, {375, 333.5f}},                  // twice the half-height: half the pixels per unit
      {{0, 0}, 6.09f, {0, -6.09f}, {375, 1334}},
  };
  for (const CameraCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "world " << c.world.x << "," << c.world.y << " half-height " << c.halfHeight);
    Camera camera;
    camera.SetPosition(c.position);
    camera.SetOrthographicSize(c.halfHeight);
    ExpectNear(camera.WorldToReference(c.world), c.reference);
    ExpectNear(camera.ReferenceToWorld(c.reference), c.world);
  }
}

TEST(Camera, ScreenGoesThroughTheLetterbox) {
  Camera camera;
  const engine::Letterbox wide(575, 667);  // scale 0.5, 100-pixel bars left and right
  ExpectNear(camera.WorldToScreen({0, 0}, wide), {287.5f, 333.5f});
  ExpectNear(camera.WorldToScreen({0, 5}, wide), {287.5f, 0});
  ExpectNear(camera.ScreenToWorld({100, 667}, wide), {-5 * 750.0f / 1334.0f, -5});
}

TEST(Camera, VisibilityAndBadSizes) {
  Camera camera;
  camera.SetOrthographicSize(0);  // ignored
  camera.SetOrthographicSize(-3);
  EXPECT_EQ(camera.OrthographicSize(), 5);
  EXPECT_TRUE(camera.IsVisible({0, 4.9f}));
  EXPECT_FALSE(camera.IsVisible({0, 5.2f}));
  EXPECT_TRUE(camera.IsVisible({0, 5.2f}, 0.5f));
  EXPECT_FALSE(camera.IsVisible({3, 0}));  // the visible width is only about 5.62
  EXPECT_NEAR(camera.HalfExtents().x * 2, 10 * 750.0f / 1334.0f, 1e-4f);
}

}  // namespace
