// The pad layer on SDL's virtual pads: pads plugged in and pulled out while the game runs,
// their buttons and sticks reaching the App's input once a frame, and the App's vibration
// as a short rumble on the pad in use only.
#include "engine/window/Gamepads.h"

#include <gtest/gtest.h>

#include "engine/core/Vibration.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/VirtualPad.h"

namespace {

using engine::PadAxis;
using engine::PadButton;
using testing_support::VirtualPad;

class GamepadsTest : public ::testing::Test {
 protected:
  GamepadsTest() : pads(app.App().AddSubsystem<engine::Gamepads>(app.App())) {}
  [[nodiscard]] const engine::Input& In() { return app.App().GetInput(); }

  testing_support::HeadlessApp app;
  engine::Gamepads& pads;
};

TEST_F(GamepadsTest, PadsPluggedInWhileRunningSendButtonsAndSticksAndLetGoWhenPulledOut) {
  ASSERT_TRUE(pads.Ok());
  app.RunFrames(1);
  EXPECT_EQ(pads.Count(), 0);

  auto first = std::make_unique<VirtualPad>();
  app.RunFrames(1);
  EXPECT_EQ(pads.Count(), 1);
  first->Button(SDL_CONTROLLER_BUTTON_A, true);
  first->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  app.RunFrames(1);
  EXPECT_TRUE(In().GetPadButtonDown(PadButton::A));
  EXPECT_TRUE(In().GetPadButton(PadButton::A));
  EXPECT_EQ(In().GetPadAxis(PadAxis::LeftX), 1);
  EXPECT_TRUE(In().PadAxisMoved(PadAxis::LeftX));
  app.RunFrames(1);
  EXPECT_FALSE(In().GetPadButtonDown(PadButton::A)) << "a press is seen in one frame";
  EXPECT_TRUE(In().GetPadButton(PadButton::A));
  EXPECT_FALSE(In().PadAxisMoved(PadAxis::LeftX)) << "a stick held still sends nothing";

  // A small push stays inside the dead zone.
  first->Axis(SDL_CONTROLLER_AXIS_LEFTX, 7000);
  app.RunFrames(1);
  EXPECT_EQ(In().GetPadAxis(PadAxis::LeftX), 0);

  // A second pad: the newest move of an axis wins, and both pads' buttons count.
  VirtualPad second;
  app.RunFrames(1);
  EXPECT_EQ(pads.Count(), 2);
  first->Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  app.RunFrames(1);
  second.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  second.Button(SDL_CONTROLLER_BUTTON_START, true);
  app.RunFrames(1);
  EXPECT_EQ(In().GetPadAxis(PadAxis::LeftX), 1);
  EXPECT_TRUE(In().GetPadButtonDown(PadButton::Start));
  EXPECT_EQ(pads.PadInUse(), second.Id());

  // Pulled out while held: its button goes up and its stick back to rest.
  second.Unplug();
  app.RunFrames(1);
  EXPECT_EQ(pads.Count(), 1);
  EXPECT_FALSE(In().GetPadButton(PadButton::Start));
  EXPECT_EQ(In().GetPadAxis(PadAxis::LeftX), -1) << "the first pad's stick is still held left";
  first.reset();
  app.RunFrames(1);
  EXPECT_EQ(pads.Count(), 0);
  EXPECT_FALSE(In().GetPadButton(PadButton::A));
  EXPECT_EQ(In().GetPadAxis(PadAxis::LeftX), 0);
}

TEST_F(GamepadsTest, AVibrationIsAShortRumbleOnThePadInUseOnly) {
  VirtualPad idle;
  VirtualPad played;
  app.RunFrames(1);
  engine::Vibration::Of(app.App()).Vibrate();
  EXPECT_TRUE(played.Rumbles().empty()) << "no pad has been used yet";

  played.Button(SDL_CONTROLLER_BUTTON_B, true);
  app.RunFrames(1);
  engine::Vibration::Of(app.App()).Vibrate();
  ASSERT_EQ(played.Rumbles().size(), 1u);
  EXPECT_TRUE(idle.Rumbles().empty());
  // The small motor strongly, the large one lightly.
  EXPECT_EQ(played.Rumbles()[0].high, 49151);
  EXPECT_EQ(played.Rumbles()[0].low, 16384);

  // A watched replay does not buzz.
  app.App().GetInput().SetPlayback([](engine::InputFrame live) { return live; });
  engine::Vibration::Of(app.App()).Vibrate();
  EXPECT_EQ(played.Rumbles().size(), 1u);
}

}  // namespace
