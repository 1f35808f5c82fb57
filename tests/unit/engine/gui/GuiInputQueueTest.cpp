// The GUI's input is handed out so that a once-a-frame sampler misses nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/GuiInputQueue.h"

namespace {

using engine::GuiInputEvent;
using engine::GuiInputQueue;
using Kind = GuiInputEvent::Kind;

GuiInputEvent Pointer(float x, bool down) { return {.kind = Kind::Pointer, .position = {x, 0}, .down = down}; }
GuiInputEvent Key(int key, bool down) { return {.kind = Kind::Key, .down = down, .key = key}; }
GuiInputEvent Text(std::string text) { return {.kind = Kind::Text, .text = std::move(text)}; }

// Each frame as "x:down" for the pointer, "k<key>+/-" for keys and the text typed.
std::vector<std::string> Frames(GuiInputQueue& queue, int count) {
  std::vector<std::string> frames;
  for (int i = 0; i < count; ++i) {
    const engine::GuiInputFrame frame = queue.Next();
    // A frame without a pointer position shows as "-", which is what the key and text test expects
    // throughout.
    std::string s = frame.pointer ? std::to_string(static_cast<int>(frame.pointer->x)) + (frame.down ? ":down" : ":up") : "-";
    for (const auto& [key, down] : frame.keys) s += " k" + std::to_string(key) + (down ? "+" : "-");
    if (!frame.text.empty()) s += " '" + frame.text + "'";
    frames.push_back(s);
  }
  return frames;
}

TEST(GuiInputQueue, APressReleasedInOneFrameIsSeenHeldForAFrame) {
  GuiInputQueue queue;
  queue.Push(Pointer(10, true));
  queue.Push(Pointer(10, false));
  // The release waits for the second frame, and the third, with nothing left in the queue, repeats
  // the last state.
  EXPECT_EQ(Frames(queue, 3), (std::vector<std::string>{"10:down", "10:up", "10:up"}));
}

TEST(GuiInputQueue, APressIsSeenWhereItLandedBeforeTheDragMovesOn) {
  GuiInputQueue queue;
  queue.Push(Pointer(1, false));
  queue.Push(Pointer(5, false));
  queue.Push(Pointer(10, true));
  queue.Push(Pointer(20, true));
  queue.Push(Pointer(30, true));
  queue.Push(Pointer(30, false));
  // The moves to 1 and 5 are skipped in favour of the press at 10, which gets a frame to itself.
  // The drag through 20 and 30 then folds into the release at 30.
  EXPECT_EQ(Frames(queue, 3), (std::vector<std::string>{"10:down", "30:up", "30:up"}));
}

TEST(GuiInputQueue, KeysAndTypedTextKeepTheirOrder) {
  GuiInputQueue queue;
  queue.Push(Text("a"));
  queue.Push(Text("b"));
  queue.Push(Key(42, true));
  queue.Push(Key(42, false));
  queue.Push(Text("c"));
  // Adjacent texts join into 'ab', but key 42 going down and up needs a frame for each, and 'c'
  // waits for both so that it does not overtake them.
  EXPECT_EQ(Frames(queue, 4), (std::vector<std::string>{"- 'ab'", "- k42+", "- k42-", "- 'c'"}));
}

TEST(GuiInputQueue, ClearingLetsGoOfTheButton) {
  GuiInputQueue queue;
  queue.Push(Pointer(10, true));
  (void)queue.Next();
  queue.Push(Pointer(11, true));
  // Drops the waiting move to 11, but the press at 10 was already handed out. The next frame
  // therefore reports 10:up although the queue counts as empty, and the reader is not left with a
  // held button.
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(Frames(queue, 1), (std::vector<std::string>{"10:up"}));
}

}  // namespace
