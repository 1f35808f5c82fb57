// Key presses a handler takes (a text field typing) stay out of the keys polled each frame.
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

}  // namespace
