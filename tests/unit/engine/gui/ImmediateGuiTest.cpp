// The developer GUI over an off-screen window: it draws on top of the canvas, takes the
// presses that land on its windows (and only those), and reads typed text and keys from
// the window's events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/window/Window.h"
#include "tests/support/HeadlessApp.h"

namespace {

using engine::GuiItem;

// Runs a headless app with an off-screen window and the GUI on it, and counts the presses and keys
// that get past the GUI to handlers standing in for the game. Tests add a pass, run a frame so
// that its widgets are recorded, then look them up and send input.
class ImmediateGuiTest : public ::testing::Test {
 protected:
  ImmediateGuiTest()
      : window_(app_.App().AddSubsystem<engine::Window>(
            app_.App(), engine::WindowSettings{.width = 450, .height = 800, .offscreen = true})),
        gui_(app_.App().AddSubsystem<engine::ImmediateGui>(app_.App(), window_)) {
    // Item() finds widgets among those recorded, so recording has to be on before the first frame.
    gui_.SetRecordItems(true);
    // What the canvas and the court would get.
    app_.App().GetInput().AddPointerHandler(0, [this](const engine::PointerEvent& e) {
      if (e.phase == engine::PointerPhase::Down) ++gamePresses_;
      return true;
    });
    app_.App().GetInput().AddKeyHandler(0, [this](const engine::KeyEvent& e) {
      if (e.down) ++gameKeys_;
      return false;
    });
  }

  void Frames(int count) { app_.RunFrames(count); }

  // Presses and releases the pointer at the middle of a widget, as a finger would.
  void Tap(const GuiItem& item) { Tap(item.pixels.Center()); }
  void Tap(engine::Vec2 pixel) {
    // Widget rectangles are in window pixels while pointer events carry reference coordinates, so
    // the point is converted through the letterbox.
    const engine::Vec2 at = window_.GetLetterbox().ToReference(pixel);
    app_.App().GetInput().PushPointer({engine::PointerPhase::Down, 0, at});
    Frames(1);
    app_.App().GetInput().PushPointer({engine::PointerPhase::Up, 0, at});
    // Press and release fall in different frames, and the second frame here leaves time for a
    // click reported one frame late.
    Frames(2);
  }

  static void Type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // At most one byte less than the buffer is copied, and the zeroed event supplies the
    // terminator. Longer text is cut, so tests send short pieces.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  static void Press(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
    // SDL copies an event when it is pushed, so the same one can be turned into the release,
    // scancode included.
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
  }

  const GuiItem& Item(GuiItem::Kind kind, const std::string& text) {
    const GuiItem* item = gui_.FindItem(kind, text);
    // Throwing fails the test with the widget's name instead of dereferencing null.
    if (!item) throw std::runtime_error("no widget " + text);
    return *item;
  }

  // Has to stay ahead of the two references, which are initialised from it in declaration order.
  testing_support::HeadlessApp app_;
  engine::Window& window_;
  engine::ImmediateGui& gui_;
  int gamePresses_ = 0;
  int gameKeys_ = 0;
};

TEST_F(ImmediateGuiTest, APressOnAWindowIsTheGuisAndOneBesideItGoesToTheGame) {
  ASSERT_TRUE(gui_.Ok());
  int clicks = 0;
  // The passes refer to this rectangle and the counter on every frame, so both stay in scope for
  // as long as frames run.
  engine::GuiRect place{20, 20, 200, 100};
  gui_.AddPass([&](engine::GuiFrame& gui) {
    if (gui.BeginWindow("Tools", place, {.titleBar = false})) {
      if (gui.Button("Press me")) ++clicks;
    }
    gui.EndWindow();
  });
  Frames(1);
  Tap(Item(GuiItem::Kind::Button, "Press me"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gamePresses_, 0);
  // Well outside the window, so this press belongs to the game.
  Tap({300, 400});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gamePresses_, 1);
}

TEST_F(ImmediateGuiTest, DrawsOverTheCanvas) {
  engine::GuiRect place{0, 0, 100, 100};
  gui_.AddPass([&](engine::GuiFrame& gui) {
    gui.BeginWindow("Box", place, {.titleBar = false, .background = engine::Color{1, 0, 0, 1}});
    gui.EndWindow();
  });
  Frames(1);
  const engine::Image frame = window_.Capture();
  const auto inside = frame.At(50, 50);
  const auto outside = frame.At(300, 400);
  // Thresholds rather than exact values leave room for blending: the box only has to be clearly
  // red and the canvas beside it clearly not.
  EXPECT_GT(inside[0], 200);
  EXPECT_LT(inside[1], 60);
  EXPECT_LT(outside[0], 60);
}

TEST_F(ImmediateGuiTest, TypedTextAndKeysReachTheFocusedField) {
  std::string text = "help";
  int entered = 0;
  engine::GuiRect place{0, 0, 450, 100};
  gui_.AddPass([&](engine::GuiFrame& gui) {
    if (gui.BeginWindow("Line", place, {.titleBar = false})) {
      if (gui.TextField("command", text)) ++entered;
    }
    gui.EndWindow();
  });
  Frames(1);
  // The field is looked up by its current content, not by the label "command".
  Tap(Item(GuiItem::Kind::TextField, "help"));
  EXPECT_TRUE(gui_.CapturesKeyboard());
  Press(SDL_SCANCODE_END);
  // END puts the caret last, so four backspaces remove the four letters of "help".
  for (int i = 0; i < 4; ++i) Press(SDL_SCANCODE_BACKSPACE);
  Type("stars ");
  Type("42");
  Press(SDL_SCANCODE_RETURN);
  // The events were all pushed at once, but the GUI may spread them over frames. With a frame for
  // each press and release, the six keys need 12 and the joined text one more, so 20 is enough.
  Frames(20);
  EXPECT_EQ(text, "stars 42");
  EXPECT_EQ(entered, 1);
  // The keys typed into the field are the GUI's alone.
  EXPECT_EQ(gameKeys_, 0);
}

TEST_F(ImmediateGuiTest, AFailingPassIsLoggedAndTheGuiGoesOn) {
  std::vector<std::string> exceptions;
  const int hook = engine::Log::AddHook([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Exception) exceptions.emplace_back(text);
  });
  bool fail = true;
  int drawn = 0;
  engine::GuiRect place{0, 0, 100, 100};
  gui_.AddPass([&](engine::GuiFrame& gui) {
    gui.BeginWindow("Fragile", place, {});
    // Thrown between BeginWindow and EndWindow, so the window is left open; the next two frames
    // must draw normally all the same.
    if (fail) throw std::runtime_error("broken");
    ++drawn;
    gui.EndWindow();
  });
  Frames(1);
  fail = false;
  Frames(2);
  // Removed before the ASSERT, which could return while the hook still refers to the local vector.
  engine::Log::RemoveHook(hook);
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_EQ(exceptions[0], "A developer GUI pass failed: broken");
  EXPECT_EQ(drawn, 2);
}

TEST_F(ImmediateGuiTest, WithoutPassesNothingIsTaken) {
  Tap({30, 30});
  EXPECT_EQ(gamePresses_, 1);
  EXPECT_FALSE(gui_.CapturesPointerAt({30, 30}));
}

}  // namespace
