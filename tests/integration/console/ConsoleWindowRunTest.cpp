// The console as a tester meets it, in the whole game on an off-screen window: a pointer
// press on "Open GM", a command typed through SDL's text events, the button that runs it,
// and its result in the log view. While the window is open the court gets no input.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/DeveloperConsole.h"
#include "app/SceneIndex.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/net/Reachability.h"
#include "engine/window/Window.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "services/GameInitialManager.h"
#include "tests/support/HeadlessApp.h"

namespace {

using engine::GuiItem;
using State = GameControl::GameState;

class ConsoleWindowRun : public ::testing::Test {
 protected:
  ConsoleWindowRun() {
    // Offline: no remote song-lock check and no ads.
    engine::Reachability::SetOverride(false);
    GameData::SetContentBaseUrl(std::string("file://") + NETSWISH_CONTENT_SERVER_DIR);
    engine::App& a = app.App();
    window = &a.AddSubsystem<engine::Window>(a, engine::WindowSettings{.width = 450, .height = 800, .offscreen = true});
    gui = &a.AddSubsystem<engine::ImmediateGui>(a, *window);
    gui->SetRecordItems(true);
    app::RegisterScenes(a);
    console = &app::AttachDeveloperConsole(a, {.developer = true});
    a.Scenes().LoadSceneNow(app::kStartScene);
  }
  ~ConsoleWindowRun() override { engine::Reachability::SetOverride(std::nullopt); }

  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      app.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // for the song's loading threads
    }
    return done();
  }
  [[nodiscard]] static bool InState(State state) {
    return GameControl::Instance() && GameControl::Instance()->stateCur == state;
  }

  const GuiItem* Find(GuiItem::Kind kind, const std::string& text) const { return gui->FindItem(kind, text); }
  const GuiItem* FindTextStarting(const std::string& start) const {
    for (const GuiItem& item : gui->Items()) {
      if (item.kind == GuiItem::Kind::Text && item.text.starts_with(start)) return &item;
    }
    return nullptr;
  }

  // A finger press and release on a window pixel, through the engine's pointer input.
  void Tap(engine::Vec2 pixel) {
    const engine::Vec2 at = window->GetLetterbox().ToReference(pixel);
    app.App().GetInput().PushPointer({engine::PointerPhase::Down, 1, at});
    app.RunFrames(1);
    app.App().GetInput().PushPointer({engine::PointerPhase::Up, 1, at});
    app.RunFrames(2);
  }
  void Slide(float fromX, float toX) {
    engine::Input& input = app.App().GetInput();
    input.PushPointer({engine::PointerPhase::Down, 2, {fromX, 900}});
    app.RunFrames(1);
    for (int step = 1; step <= 6; ++step) {
      input.PushPointer({engine::PointerPhase::Move, 2, {fromX + (toX - fromX) * step / 6, 900}});
      app.RunFrames(1);
    }
    input.PushPointer({engine::PointerPhase::Up, 2, {toX, 900}});
    app.RunFrames(1);
  }
  static void PushKey(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
  }
  static void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }

  testing_support::HeadlessApp app;
  engine::Window* window = nullptr;
  engine::ImmediateGui* gui = nullptr;
  Fennic::GMConsole::GMCommandMobileConsole* console = nullptr;
};

TEST_F(ConsoleWindowRun, OpenGmTypeACommandRunItAndReadItsResultInTheLog) {
  // The very first launch goes straight into the first song's slide-to-start hint.
  ASSERT_TRUE(RunUntil([] { return InState(State::Tutorial); }));
  ASSERT_TRUE(RunUntil([&] { return Find(GuiItem::Kind::Button, "Open GM") != nullptr; }, 10));

  Tap(Find(GuiItem::Kind::Button, "Open GM")->pixels.Center());
  ASSERT_TRUE(console->IsshowGM());
  ASSERT_NE(Find(GuiItem::Kind::Window, "GM Command Tool"), nullptr);

  // Nothing reaches the court under the window: a slide does not start the run.
  Slide(200, 500);
  EXPECT_TRUE(InState(State::Tutorial));

  const GuiItem* field = Find(GuiItem::Kind::TextField, "help");
  ASSERT_NE(field, nullptr);
  Tap(field->pixels.Center());
  PushKey(SDL_SCANCODE_END);
  for (int i = 0; i < 4; ++i) PushKey(SDL_SCANCODE_BACKSPACE);
  PushText("stars ");
  PushText("42");
  ASSERT_TRUE(RunUntil([&] { return Find(GuiItem::Kind::TextField, "stars 42") != nullptr; }, 30));

  Tap(Find(GuiItem::Kind::Button, "Excecute Command")->pixels.Center());
  app.RunFrames(1);
  EXPECT_EQ(GameData::userData->coin, 42);
  // Newest first: the result, then the command it answered.
  const GuiItem* result = FindTextStarting("Stars: 42\n");
  ASSERT_NE(result, nullptr);
  const GuiItem* executed = FindTextStarting("Execute:stars 42\n");
  ASSERT_NE(executed, nullptr);
  EXPECT_LT(result->pixels.y, executed->pixels.y);

  // Closed again, the court takes the slide.
  Tap(Find(GuiItem::Kind::Button, "Close GM")->pixels.Center());
  EXPECT_FALSE(console->IsshowGM());
  Slide(200, 500);
  EXPECT_TRUE(InState(State::Play));
}

TEST_F(ConsoleWindowRun, BackquoteHidesAndShowsTheConsole) {
  ASSERT_TRUE(RunUntil([] { return InState(State::Tutorial); }));
  engine::Input& input = app.App().GetInput();
  input.PushKey({engine::Key::Backquote, true});
  input.PushKey({engine::Key::Backquote, false});
  app.RunFrames(2);
  EXPECT_FALSE(console->GetGameObject().ActiveSelf());
  EXPECT_EQ(Find(GuiItem::Kind::Button, "Open GM"), nullptr);
  input.PushKey({engine::Key::Backquote, true});
  app.RunFrames(2);
  EXPECT_NE(Find(GuiItem::Kind::Button, "Open GM"), nullptr);
}

// The service start-up is handed the console's object, hides it as it starts, and shows it
// again through ShowGM; a developer run keeps it shown (the fixture's tests above).
TEST(ConsolePresence, TheStartUpHidesTheConsoleOfAPlayersRunAndShowGmShowsIt) {
  engine::Reachability::SetOverride(false);
  testing_support::HeadlessApp app;
  engine::App& a = app.App();
  app::RegisterScenes(a);
  auto& console = app::AttachDeveloperConsole(a, {.developer = false});
  console.GetGameObject().SetActive(true);  // opened early, as the backquote would
  a.Scenes().LoadSceneNow(app::kStartScene);
  for (int i = 0; i < 3000 && !(GameControl::Instance() && GameInitialManager::Instance()); ++i) app.RunFrames(1);
  app.RunFrames(2);
  GameInitialManager* startup = GameInitialManager::Instance();
  ASSERT_NE(startup, nullptr);
  EXPECT_EQ(startup->gmCommand.Get(), &console.GetGameObject());
  EXPECT_FALSE(console.GetGameObject().ActiveSelf());
  startup->ShowGM(true);
  EXPECT_TRUE(console.GetGameObject().ActiveSelf());
  engine::Reachability::SetOverride(std::nullopt);
}

}  // namespace
