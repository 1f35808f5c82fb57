// The order of one frame is part of the engine's contract: game code relies on physics
// callbacks arriving before Update, routines after Update, destruction at the very end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessApp.h"

namespace {

using Trace = std::vector<std::string>;

// Appends one entry to the test's trace for each callback it overrides and each routine step, so
// the trace read from front to back is the order of the frame. It keeps a plain pointer, and
// OnDestroy writes through it too, so the trace has to outlive the world.
class Recorder : public engine::Component {
 public:
  explicit Recorder(Trace& trace) : trace_(&trace) {}

  void Start() override {
    trace_->push_back("Start");
    // Both routines loop without end, so each goes on adding an entry per frame until the object
    // is destroyed.
    StartRoutine(FrameRoutine());
    StartRoutine(EndRoutine());
  }
  void FixedUpdate() override { trace_->push_back("FixedUpdate"); }
  void Update() override {
    trace_->push_back("Update");
    Invoke("delayed", 0, [this] { trace_->push_back("delayed call"); });
  }
  void LateUpdate() override { trace_->push_back("LateUpdate"); }
  void OnDestroy() override { trace_->push_back("OnDestroy"); }

 private:
  engine::Routine FrameRoutine() {
    for (;;) {
      co_await engine::NextFrame{};
      trace_->push_back("routine next frame");
    }
  }
  engine::Routine EndRoutine() {
    for (;;) {
      co_await engine::EndOfFrame{};
      trace_->push_back("routine end of frame");
    }
  }
  Trace* trace_;
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  // Declared before the app and so destroyed after it: an OnDestroy during teardown still has a
  // trace to write to.
  Trace trace;
  testing_support::HeadlessApp headless;
  engine::App& app = headless.App();
  app.GetInput().AddKeyHandler(0, [&](const engine::KeyEvent&) {
    trace.push_back("input");
    return true;
  });
  app.AddHook(engine::FramePhase::BeginFrame, [&] { trace.push_back("begin"); });
  // Pushes a key press in every frame; the handler above turns it into the entry expected between
  // "begin" and "FixedUpdate".
  app.AddHook(engine::FramePhase::Input, [&] {
    app.GetInput().PushKey({engine::Key::Space, true, false});
  });
  app.AddHook(engine::FramePhase::PhysicsStep, [&] { trace.push_back("physics"); });
  app.AddHook(engine::FramePhase::AfterUpdate, [&] { trace.push_back("tweens"); });
  app.AddHook(engine::FramePhase::Draw, [&] { trace.push_back("draw"); });
  app.AddHook(engine::FramePhase::Gui, [&] { trace.push_back("gui"); });
  app.AddHook(engine::FramePhase::Present, [&] { trace.push_back("present"); });

  app.GetClock().SetSimulatedFrameTime(0.02);  // exactly one fixed step per frame
  engine::GameObject& object = app.GetWorld().CreateObject("recorder");
  object.AddComponent<Recorder>(trace);
  app.RunFrame();  // frame 1: Start queues the routines and the delayed call
  // Frame 1 also holds Start, so its entries are dropped and only the second frame is compared.
  trace.clear();

  // Destroyed before the frame runs, the object is still expected to get all of that frame's
  // callbacks, with OnDestroy as the last entry.
  engine::Destroy(object);
  app.RunFrame();
  const Trace expected = {"begin",  "input",         "FixedUpdate",  "physics",
                          "Update", "tweens",        "routine next frame", "delayed call",
                          "LateUpdate", "draw",      "gui",           "present",
                          "routine end of frame",    "OnDestroy"};
  EXPECT_EQ(trace, expected);
}

TEST(FrameOrder, EndOfFrameRoutineOfTheFirstFrameRunsInThatFrame) {
  Trace trace;
  testing_support::HeadlessApp headless;
  headless.App().AddHook(engine::FramePhase::Present, [&] { trace.push_back("present"); });
  headless.World().CreateObject("r").AddComponent<Recorder>(trace);
  headless.RunFrames(1);
  // Calling back() on an empty vector is undefined, so the size is asserted first.
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace.back(), "routine end of frame");
}

TEST(FrameOrder, RunStopsAtTheFrameLimitAndShutsDown) {
  engine::AppSettings settings;
  settings.maxFrames = 600;
  Trace trace;
  testing_support::HeadlessApp headless(settings);
  headless.World().CreateObject("r").AddComponent<Recorder>(trace);
  EXPECT_EQ(headless.App().Run(), 0);
  EXPECT_EQ(headless.App().GetClock().FrameCount(), 600);
  // 600 frames of 1/60 s each make 10 s of simulated time.
  EXPECT_NEAR(headless.App().GetClock().UnscaledTime(), 10.0, 1e-6);
  // Run shuts the world down itself: the object is gone while the app is still in scope.
  EXPECT_EQ(trace.back(), "OnDestroy");
  EXPECT_EQ(headless.World().RootCount(), 0u);
}

}  // namespace
