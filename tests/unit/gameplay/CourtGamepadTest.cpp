// The basket played with a game pad through SDL's virtual pads and the engine's pad layer:
// the stick points the basket across the court, the d-pad slides it like the arrow keys,
// and a star ball caught and a life lost rumble the pad in use unless the player switched
// the rumble off.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Vibration.h"
#include "engine/scene/World.h"
#include "engine/window/Gamepads.h"
#include "game/GameData.h"
#include "game/PlayerSettings.h"
#include "gameplay/SlideInputControl.h"
#include "tests/integration/gameplay/CourtFixture.h"
#include "tests/support/VirtualPad.h"

namespace {

using State = GameControl::GameState;

class CourtGamepadTest : public CourtFixture {
 protected:
  CourtGamepadTest() {
    (void)app.App().AddSubsystem<engine::Gamepads>(app.App());
    pad = std::make_unique<testing_support::VirtualPad>();
  }
  // A frame; after a buzz, a real-time pause as long as the rumble, which SDL ends on its
  // own clock (a rumble asked for while one lasts only makes it last longer).
  void Frame() {
    const int before = buzzes;
    app.RunFrames(1);
    if (buzzes != before) std::this_thread::sleep_for(std::chrono::milliseconds(170));
  }
  [[nodiscard]] float BasketX() const { return basket->GetTransform().Position().x; }
  [[nodiscard]] float Middle() const { return (basket->left + basket->right) / 2; }
  void Stick(std::int16_t x) {
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    app.RunFrames(30);  // the basket glides there
  }

  std::unique_ptr<testing_support::VirtualPad> pad;
  int buzzes = 0;
};

TEST_F(CourtGamepadTest, TheStickPointsTheBasketAcrossTheCourtAndTheDpadSlidesIt) {
  StartIdleRun();
  Stick(32767);
  EXPECT_FLOAT_EQ(basket->to, basket->right);
  EXPECT_FLOAT_EQ(BasketX(), basket->right);
  Stick(-32768);
  EXPECT_FLOAT_EQ(BasketX(), basket->left);
  // Half way past the dead zone is a quarter of the court from the middle.
  Stick(static_cast<std::int16_t>(32767 * (0.24f + 0.76f * 0.5f)));
  EXPECT_NEAR(BasketX(), Middle() + (basket->right - basket->left) / 4, 0.01f);
  // At rest it points at the middle.
  Stick(0);
  EXPECT_NEAR(BasketX(), Middle(), 1e-5f);

  // The d-pad takes over and slides at the arrow keys' speed: 6 frames, 84 reference pixels.
  const float start = basket->to;
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  app.RunFrames(6);
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  app.RunFrames(30);
  EXPECT_NEAR(basket->to - start, -0.7f, 0.02f);
  EXPECT_FALSE(SlideInputControl::Instance()->isDown);
  EXPECT_NEAR(BasketX(), start - 0.7f, 0.02f) << "the stick at rest does not take the basket back";

  // A finger takes over from the stick without a jump; the stick takes it back when moved.
  Stick(32767);
  const float before = BasketX();
  app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = {300, 900}});
  app.RunFrames(10);
  EXPECT_FLOAT_EQ(BasketX(), before);
  app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 1, .position = {180, 900}});
  app.RunFrames(30);
  EXPECT_NEAR(BasketX(), before - 1, 0.01f);
  app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {180, 900}});
  Stick(-32768);
  EXPECT_FLOAT_EQ(BasketX(), basket->left);

  // The arrow keys take over from the stick, and a finger from the keys, without a jump.
  // Six frames of the key (84 reference pixels), then the finger lands while it is still held.
  app.App().GetInput().PushKey({engine::Key::Right, true, false});
  app.RunFrames(6);
  app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = {300, 900}});
  app.RunFrames(3);
  EXPECT_NEAR(basket->to, basket->left + 0.7f, 0.02f);
  app.App().GetInput().PushKey({engine::Key::Right, false, false});
  app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {300, 900}});
  app.RunFrames(1);
}

TEST_F(CourtGamepadTest, AStarBallCaughtAndALifeLostRumbleThePadInUseUnlessSwitchedOff) {
  // Notes 0.5 s apart, the spawner seeded to throw a star ball among them.
  std::vector<float> times;
  for (float t = 2; t < 62; t += 0.5f) times.push_back(t);
  spawner->SetSeed(3);
  engine::Vibration::Of(app.App()).AddOutlet([this] { ++buzzes; });
  StartRun(NotesAt(times), BotSettings{.kind = BotKind::Perfect});
  pad->Button(SDL_CONTROLLER_BUTTON_X, true);  // the pad is the one in use
  app.RunFrames(1);
  pad->Button(SDL_CONTROLLER_BUTTON_X, false);
  ASSERT_TRUE(PlayerSettings().Rumble()) << "on by default";
  ASSERT_TRUE([&] {
    for (int i = 0; i < 60 * 60 && GameData::StarBonusEarned == 0; ++i) Frame();
    return GameData::StarBonusEarned > 0;
  }()) << "the bot catches the star ball";
  EXPECT_EQ(basket->lifeLost, 0);
  EXPECT_EQ(static_cast<int>(pad->Rumbles().size()), GameData::StarBonusEarned);
  EXPECT_EQ(pad->Rumbles()[0].high, 49151);

  // The bot stops; the basket stays at the left end and the balls go by.
  engine::Destroy(bot->GetGameObject());
  app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {0, 900}});
  Stick(-32768);
  for (int i = 0; i < 20 * 60 && basket->lifeLost < 2; ++i) Frame();
  ASSERT_EQ(basket->lifeLost, 2);
  EXPECT_EQ(static_cast<int>(pad->Rumbles().size()), GameData::StarBonusEarned + 2);

  PlayerSettings().SetRumble(false);
  for (int i = 0; i < 20 * 60 && basket->lifeLost < 3; ++i) Frame();
  ASSERT_EQ(basket->lifeLost, 3);
  EXPECT_EQ(static_cast<int>(pad->Rumbles().size()), GameData::StarBonusEarned + 2);
  EXPECT_EQ(buzzes, GameData::StarBonusEarned + 2);
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt(PlayerSettings::kRumble, 1), 0) << "the switch is kept";
}

}  // namespace
