// An input tape recorded from one App and played into another drives the same frames, fixed
// steps and input again, whatever the second App's clock did before, and live input waits.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/TapePlayer.h"
#include "engine/core/TapeRecorder.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Follows the pointer with a frame-rate dependent chase and samples itself every fixed step,
// so a frame or a step out of place changes its trace.
class Chaser : public engine::Component {
 public:
  std::vector<double> trace;
  double x = 0;
  double target = 0;
  int keys = 0;
  int pauses = 0;

 protected:
  void OnEnable() override {
    engine::Input& input = engine::App::Current()->GetInput();
    pointer_ = input.AddPointerHandler(0, [this](const engine::PointerEvent& e) {
      target = e.position.x;
      return true;
    });
    key_ = input.AddKeyHandler(0, [this](const engine::KeyEvent& e) {
      keys += e.down ? 1 : 0;
      return true;
    });
  }
  void OnDisable() override {
    engine::App::Current()->GetInput().RemoveHandler(pointer_);
    engine::App::Current()->GetInput().RemoveHandler(key_);
  }
  void Update() override { x += (target - x) * std::min(1.0, 9 * engine::App::Current()->GetClock().DeltaTime()); }
  void FixedUpdate() override { trace.push_back(x + 1000 * keys + 100000 * pauses); }
  void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }

 private:
  int pointer_ = 0;
  int key_ = 0;
};

TEST(Tape, APlayedBackTapeRepeatsTheRecordedFramesStepsAndInput) {
  engine::InputTape tape;
  std::vector<double> recorded;
  {
    testing_support::HeadlessApp app;
    app.RunFrames(7);
    engine::TapeRecorder recorder(app.App());
    recorder.Start();
    auto& chaser = app.World().CreateObject("Chaser").AddComponent<Chaser>();
    std::mt19937 random(3);
    for (int frame = 0; frame < 120; ++frame) {
      // Frames of uneven length, as in a window.
      app.App().GetClock().ScriptNextFrame(std::uniform_real_distribution<double>(0.005, 0.05)(random));
      if (frame % 9 == 0) app.App().GetInput().PushPointer({engine::PointerPhase::Move, 1, {frame * 3.0f, 900}});
      if (frame == 40) app.App().GetInput().PushKey({engine::Key::Space, true, false});
      if (frame == 70 || frame == 80) app.App().SetApplicationPaused(frame == 70);  // the window's focus
      app.RunFrames(1);
    }
    tape = recorder.Stop();
    recorded = chaser.trace;
  }
  ASSERT_EQ(tape.frames.size(), 120u);
  ASSERT_GT(recorded.size(), 100u);

  testing_support::HeadlessApp app;
  app.RunFrames(11);  // another clock: other times, another step phase
  engine::TapePlayer player(app.App());
  int liveSeen = 0;
  player.Start(tape, [&](const engine::InputFrame& live) { liveSeen += static_cast<int>(live.pointers.size()); });
  auto& chaser = app.World().CreateObject("Chaser").AddComponent<Chaser>();
  while (player.Playing()) {
    app.App().GetInput().PushPointer({engine::PointerPhase::Move, 1, {5, 5}});  // live: dropped
    if (player.Played() == 20) app.App().SetApplicationPaused(true);  // held until the tape ends
    app.RunFrames(1);
  }
  EXPECT_EQ(player.Played(), 120u);
  EXPECT_EQ(chaser.trace, recorded);
  EXPECT_EQ(liveSeen, 120);
  EXPECT_EQ(chaser.keys, 1);
  EXPECT_EQ(chaser.pauses, 2);  // the taped one, then the window's own at the end
  EXPECT_TRUE(app.App().ApplicationPaused());

  // Once the tape is over the clock and the input are live again.
  app.App().GetInput().PushPointer({engine::PointerPhase::Move, 1, {5, 5}});
  app.RunFrames(1);
  EXPECT_EQ(chaser.target, 5);
  EXPECT_DOUBLE_EQ(app.App().GetClock().UnscaledDeltaTime(), 1.0 / 60.0);
}

}  // namespace
