// Key presses a handler takes (a text field typing) stay out of the keys polled each frame;
// pad buttons likewise, and what is held (pads included) comes back whole for a replay.
#include <gtest/gtest.h>

#include "engine/core/Input.h"

namespace {

using engine::Key;

TEST(Input, AConsumedKeyPressIsNotSeenByPollingButItsReleaseAlwaysIs) {
  engine::Input input;
  bool capture = false;
  input.AddKeyHandler(10, [&](const engine::KeyEvent&) { return capture; });

  input.PushKey({Key::Space, true});
  input.Dispatch();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));

  // Held from before the capture: the release still lets go of it.
  capture = true;
  input.PushKey({Key::Space, false});
  input.Dispatch();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));

  input.PushKey({Key::Space, true});
  input.Dispatch();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
  input.PushKey({Key::Space, false});
  input.Dispatch();
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST(Input, PadButtonsAreConsumedLikeKeysAndWhatIsHeldComesBackWhole) {
  using engine::PadAxis;
  using engine::PadButton;
  engine::Input input;
  input.AddPadButtonHandler(10, [](const engine::PadButtonEvent& e) { return e.button == PadButton::A; });
  input.PushPadButton({1, PadButton::A, true});
  input.PushPadButton({1, PadButton::DpadLeft, true});
  input.PushPadButton({2, PadButton::DpadLeft, true});
  input.PushPadAxis({1, PadAxis::LeftX, -0.5f});
  input.PushPadAxis({2, PadAxis::LeftX, 0.75f});
  input.Dispatch();
  EXPECT_FALSE(input.GetPadButton(PadButton::A)) << "taken by the handler";
  EXPECT_TRUE(input.GetPadButtonDown(PadButton::DpadLeft));
  EXPECT_EQ(input.GetPadAxis(PadAxis::LeftX), 0.75f) << "the newest move wins";

  // One pad lets go: the other still holds the button; pad 2 rests, pad 1's stick shows.
  input.PushPadButton({1, PadButton::DpadLeft, false});
  input.PushPadAxis({2, PadAxis::LeftX, 0});
  input.Dispatch();
  EXPECT_TRUE(input.GetPadButton(PadButton::DpadLeft));
  EXPECT_FALSE(input.GetPadButtonDown(PadButton::DpadLeft));
  EXPECT_EQ(input.GetPadAxis(PadAxis::LeftX), -0.5f);

  const engine::InputHeld held = input.Held();
  engine::Input restored;
  restored.RestoreHeld(held);
  EXPECT_EQ(restored.Held(), held);
  EXPECT_TRUE(restored.GetPadButton(PadButton::DpadLeft));
  EXPECT_FALSE(restored.GetPadButtonDown(PadButton::DpadLeft));
  EXPECT_EQ(restored.GetPadAxis(PadAxis::LeftX), -0.5f);
}

}  // namespace
