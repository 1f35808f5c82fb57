// The basket from the window's own events: a mouse drag, a finger slide (SDL touch events)
// and the arrow keys all move the one target the basket follows, at 120 reference pixels
// per world unit.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/window/Window.h"
#include "gameplay/SlideInputControl.h"
#include "tests/integration/gameplay/CourtFixture.h"

namespace {

// An off-screen window half the reference size: reference x is window pixel x × 2.
constexpr int kWidth = 375;
constexpr int kHeight = 667;

void Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void Finger(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 42;
  e.tfinger.x = static_cast<float>(x) / kWidth;
  e.tfinger.y = static_cast<float>(y) / kHeight;
  SDL_PushEvent(&e);
}

void Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

class CourtInputTest : public CourtFixture {
 protected:
  CourtInputTest() {
    app.App().AddSubsystem<engine::Window>(app.App(),
                                           engine::WindowSettings{.width = kWidth, .height = kHeight, .offscreen = true});
  }
};

TEST_F(CourtInputTest, MouseFingerAndArrowKeysMoveTheSameTarget) {
  StartIdleRun();
  struct Path {
    const char* name;
    std::function<void()> press, slide, lift;
    float travel;  // world units the slide moves the target
  };
  // Each drag is 60 window pixels, right then left: 120 reference pixels, one world unit. The
  // basket stays inside its reach [-0.5, 2.36] throughout.
  const Path paths[] = {
      {"mouse", [] { Mouse(SDL_MOUSEBUTTONDOWN, 100, 450); }, [] { Mouse(SDL_MOUSEMOTION, 160, 450); },
       [] { Mouse(SDL_MOUSEBUTTONUP, 160, 450); }, 1.0f},
      {"finger", [] { Finger(SDL_FINGERDOWN, 160, 450); }, [] { Finger(SDL_FINGERMOTION, 100, 450); },
       [] { Finger(SDL_FINGERUP, 100, 450); }, -1.0f},
      // Held for 6 frames of 1/60 s at 840 reference pixels per second: 84 pixels.
      {"left key", [] { Key(SDL_KEYDOWN, SDLK_LEFT); }, [] {}, [] { Key(SDL_KEYUP, SDLK_LEFT); }, -0.7f},
      {"right key", [] { Key(SDL_KEYDOWN, SDLK_RIGHT); }, [] {}, [] { Key(SDL_KEYUP, SDLK_RIGHT); }, 0.7f},
  };
  for (const Path& path : paths) {
    app.RunFrames(30);  // the basket settles where it is
    const float start = basket->to;
    ASSERT_FLOAT_EQ(basket->GetTransform().Position().x, start) << path.name;
    path.press();
    app.RunFrames(1);
    EXPECT_TRUE(SlideInputControl::Instance()->isDown) << path.name;
    path.slide();
    app.RunFrames(5);
    path.lift();
    app.RunFrames(1);
    EXPECT_FALSE(SlideInputControl::Instance()->isDown) << path.name;
    EXPECT_NEAR(basket->to - start, path.travel, 0.02f) << path.name;
  }
}

}  // namespace
