// The window's frame hooks: SDL events into the App's input, quit and pause; screenshots.
#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SdlHandles.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;

// Queued SDL events stay unseen until Step() runs a frame; the handlers then record them in the
// order they were pushed. The pushes write window pixels while the recorded positions are in
// reference pixels: in the tests below x becomes (x - 50) * 2 and y becomes y * 2, since the
// canvas is drawn at half size behind a 50 pixel bar.
class WindowEvents : public render_test::RenderFixture {
 protected:
  WindowEvents() {
    // The handler keeps `this` and fills `pointers`, so a test can check both the count and the
    // order of what arrived.
    App().GetInput().AddPointerHandler(0, [this](const engine::PointerEvent& e) {
      pointers.push_back(e);
      return true;
    });
  }
  // SDL_Event is a union, so only the member that belongs to `type` may be filled: motion and
  // button events keep x and y at different places. Any type other than motion is sent as a left
  // button event.
  static void PushMouse(Uint32 type, int x, int y) {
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
  // Finger positions are fractions of the window, not pixels, so a test divides a pixel by kWidth
  // to aim at it.
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  void Step() { headless_.RunFrames(1); }

  std::vector<engine::PointerEvent> pointers;
};

// Positions are compared with a small tolerance because the scaling to reference pixels is done in
// floats, while phase and id must match exactly.
void ExpectPointer(const engine::PointerEvent& e, PointerPhase phase, int id, Vec2 position) {
  EXPECT_EQ(e.phase, phase);
  EXPECT_EQ(e.pointerId, id);
  EXPECT_NEAR(e.position.x, position.x, 1e-3f);
  EXPECT_NEAR(e.position.y, position.y, 1e-3f);
}

// The mouse is pointer 0. Down at (150, 200) gives ((150 - 50) * 2, 200 * 2) = (200, 400). The
// release at x = 10 gives -80: a pointer that leaves the canvas is neither clamped nor dropped, so
// a drag still gets its Up.
TEST_F(WindowEvents, MouseDragArrivesInReferencePixels) {
  PushMouse(SDL_MOUSEMOTION, 60, 60);  // hovering: no pointer event
  PushMouse(SDL_MOUSEBUTTONDOWN, 150, 200);
  PushMouse(SDL_MOUSEMOTION, 250, 300);
  PushMouse(SDL_MOUSEBUTTONUP, 10, 300);  // released over the bar: left of the canvas
  Step();
  ASSERT_EQ(pointers.size(), 3u);
  ExpectPointer(pointers[0], PointerPhase::Down, 0, {200, 400});
  ExpectPointer(pointers[1], PointerPhase::Move, 0, {400, 600});
  ExpectPointer(pointers[2], PointerPhase::Up, 0, {-80, 600});
  EXPECT_FALSE(App().GetInput().PointerHeld());
}

// SDL's finger ids are arbitrary, so they are mapped to small numbers, with 0 left to the mouse.
// Finger 77 gets 1 and finger 12 gets 2; lifting 77 frees 1, which finger 5 then takes although 2
// is still held.
TEST_F(WindowEvents, TouchesAreNumberedFromOneAndReuseFreedNumbers) {
  PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
  // 50 pixels from the left is the inner edge of the bar, so this touch lands on reference x = 0.
  PushFinger(SDL_FINGERDOWN, 12, 50.0f / kWidth, 0);
  PushFinger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 5, 0.5f, 1);
  PushFinger(SDL_FINGERMOTION, 999, 0.5f, 1);  // never landed: ignored
  Step();
  ASSERT_EQ(pointers.size(), 4u);
  ExpectPointer(pointers[0], PointerPhase::Down, 1, {375, 667});
  ExpectPointer(pointers[1], PointerPhase::Down, 2, {0, 0});
  ExpectPointer(pointers[2], PointerPhase::Up, 1, {375, 667});
  ExpectPointer(pointers[3], PointerPhase::Down, 1, {375, 1334});
}

// Lost focus and minimising are two separate reasons to pause, and the App resumes only when
// neither holds. A held pointer ends with Cancel at its last position, so nothing stays pressed
// while the game is away.
TEST_F(WindowEvents, FocusAndMinimisePauseAndCancelHeldPointers) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 150, 200);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Step();
  EXPECT_TRUE(App().ApplicationPaused());
  ASSERT_EQ(pointers.size(), 2u);
  ExpectPointer(pointers[1], PointerPhase::Cancel, 0, {200, 400});

  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Focus returns while the window is still minimised, which must not be enough to resume.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step();
  EXPECT_TRUE(App().ApplicationPaused());  // still minimised
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Step();
  EXPECT_FALSE(App().ApplicationPaused());
}

// A wheel event carries its own mouse position, mapped like a pointer: (250, 100) becomes (400,
// 200).
TEST_F(WindowEvents, KeysAndWheel) {
  std::vector<engine::WheelEvent> wheels;
  App().GetInput().AddWheelHandler(0, [&](const engine::WheelEvent& e) {
    wheels.push_back(e);
    return true;
  });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKQUOTE;
  SDL_PushEvent(&key);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  // A flipped wheel reports its direction reversed, so the sign is turned back and 1.5 arrives as
  // -1.5.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.mouseX = 250;
  wheel.wheel.mouseY = 100;
  SDL_PushEvent(&wheel);
  Step();
  EXPECT_TRUE(App().GetInput().GetKeyDown(engine::Key::Backquote));
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_EQ(wheels[0].delta, (Vec2{0, -1.5f}));
  EXPECT_EQ(wheels[0].position, (Vec2{400, 200}));
}

// The age is the time between an event's own timestamp and the moment it is read, in seconds: a
// stamp 40 ms back gives about 0.040.
TEST_F(WindowEvents, EventsCarryHowLongAgoTheyHappened) {
  std::vector<engine::KeyEvent> keys;
  App().GetInput().AddKeyHandler(0, [&](const engine::KeyEvent& e) {
    keys.push_back(e);
    return true;
  });
  Step();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.timestamp = SDL_GetTicks() - 40;
  SDL_PeepEvents(&press, 1, SDL_ADDEVENT, 0, 0);  // SDL_PushEvent would stamp it now
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  key.key.timestamp = SDL_GetTicks() - 25;
  SDL_PeepEvents(&key, 1, SDL_ADDEVENT, 0, 0);
  // Both events are read in this one frame yet keep different ages, because each is measured from
  // its own stamp.
  Step();
  ASSERT_EQ(pointers.size(), 1u);
  ASSERT_EQ(keys.size(), 1u);
  // SDL counts whole milliseconds.
  EXPECT_NEAR(pointers[0].age, 0.040, 0.003);
  EXPECT_NEAR(keys[0].age, 0.025, 0.003);
}

// The request is made when the frame reads the event, not when it is pushed. Run() called after
// that returns 0 instead of looping.
TEST_F(WindowEvents, QuitEventRequestsQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(App().QuitRequested());
  Step();
  EXPECT_TRUE(App().QuitRequested());
  EXPECT_EQ(App().Run(), 0);
}

using Screenshot = render_test::RenderFixture;

TEST_F(Screenshot, WritesAPngOfTheFrame) {
  testing_support::TempDir dir;
  // The rect covers the whole 750 x 1334 canvas, so what is not blue in the picture lies outside
  // the canvas.
  Paint().FillRect({.center = {375, 667}, .size = {750, 1334}, .color = {0, 0, 1, 1}}, {.space = engine::DrawSpace::Canvas});
  headless_.RunFrames(1);
  ASSERT_TRUE(GetWindow().SaveScreenshot(dir / "shot.png"));
  engine::SurfaceHandle png(IMG_Load((dir / "shot.png").string().c_str()));
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, kWidth);
  EXPECT_EQ(png->h, kHeight);
  // The loaded PNG may have another pixel layout. RGBA32 fixes the byte order to red, green, blue,
  // alpha on any machine, which `at` relies on.
  engine::SurfaceHandle rgba(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
  const auto* bytes = static_cast<const Uint8*>(rgba->pixels);
  const auto at = [&](int x, int y) {
    // Rows are stepped by pitch, since a surface may pad its rows beyond width * 4 bytes.
    const Uint8* p = bytes + y * rgba->pitch + x * 4;
    return render_test::Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_RGBA(at(kWidth / 2, kHeight / 2), render_test::Rgba{0, 0, 255, 255});
  // (5, 5) is in the left bar, which keeps the background grey.
  EXPECT_RGBA(at(5, 5), render_test::Rgba{0x20, 0x20, 0x20, 255});
}

// The parent folder does not exist, so the save returns false and logs exactly one error.
TEST_F(Screenshot, UnwritablePathFailsWithAnError) {
  testing_support::TempDir dir;
  render_test::ErrorLog errors;
  headless_.RunFrames(1);
  EXPECT_FALSE(GetWindow().SaveScreenshot(dir / "no-such-folder" / "shot.png"));
  EXPECT_EQ(errors.messages.size(), 1u);
}

TEST(WindowOnScreen, OpensUnderTheDummyDriverAndKeepsTheLastFrame) {
  testing_support::HeadlessApp headless;
  auto& window = headless.App().AddSubsystem<engine::Window>(
      headless.App(), engine::WindowSettings{.width = 300, .height = 400, .keepLastFrame = true});
  ASSERT_TRUE(window.Ok());
  EXPECT_FALSE(window.RendererName().empty());
  // The origin lands in the middle of the window, so (150, 200) is inside the circle and (150,
  // 10), near the top edge, is still background.
  window.GetPainter().FillCircle({.center = {0, 0}, .radius = 1, .color = {1, 0, 0, 1}});
  headless.RunFrames(1);  // presented: the window's back buffer is gone, the kept frame is not
  const engine::Image image = window.Capture();
  ASSERT_EQ(image.width, 300);
  ASSERT_EQ(image.height, 400);
  EXPECT_RGBA(image.At(150, 200), render_test::Rgba{255, 0, 0, 255});
  EXPECT_RGBA(image.At(150, 10), render_test::Rgba{0, 0, 0, 255});
}

TEST(WindowOnScreen, F11AndAltEnterFillTheScreenAndGoBack) {
  testing_support::HeadlessApp headless;
  auto& window = headless.App().AddSubsystem<engine::Window>(
      headless.App(), engine::WindowSettings{.width = 300, .height = 400, .x = 40, .y = 30});
  ASSERT_TRUE(window.Ok());
  std::vector<bool> heard;
  window.AddFullScreenListener([&](bool on) { heard.push_back(on); });
  std::vector<engine::KeyEvent> keys;
  headless.App().GetInput().AddKeyHandler(0, [&](const engine::KeyEvent& e) {
    keys.push_back(e);
    return true;
  });
  // Key down and key up go out in the same frame. SDL copies the event when it is pushed, so one
  // struct can serve for both.
  const auto press = [&](SDL_Keycode code, Uint16 mod) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = code;
    key.key.keysym.mod = mod;
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    headless.RunFrames(1);
  };
  const auto placement = window.GetPlacement();
  ASSERT_TRUE(placement.has_value());
  EXPECT_EQ(placement->width, 300);
  EXPECT_EQ(placement->height, 400);
  EXPECT_FALSE(placement->fullScreen);

  press(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(window.IsFullScreen());
  press(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(window.IsFullScreen());
  // The listener hears each change once, whichever of the two shortcuts caused it.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(keys.empty()) << "the window's own keys do not reach the game";
  press(SDLK_RETURN, KMOD_NONE);  // a plain Enter is the game's
  EXPECT_FALSE(window.IsFullScreen());
  // Two events, the down and the up of the plain Enter. The shortcuts before it added none, not
  // even their key-ups.
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_EQ(window.GetPlacement()->width, 300) << "back at its size";
}

}  // namespace
