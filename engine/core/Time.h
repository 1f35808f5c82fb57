#pragma once
// Game time and real time. Game time advances by the frame time (capped) times the time
// scale; real (unscaled) time always advances. Fixed steps of `fixedDeltaTime` game seconds
// run until the fixed clock has caught up with game time, so none run at time scale 0.
//
// The clock is real (a steady clock) in a window and simulated headless: every frame then
// lasts exactly `simulatedFrameTime` seconds, so a run is repeatable and as fast as the CPU.
#include <cstdint>
#include <optional>

namespace engine {

struct ClockSettings {
  double fixedDeltaTime = 0.02;         // seconds of game time per physics step
  double maximumDeltaTime = 1.0 / 3.0;  // cap on one frame's game time (after a stall)
  double simulatedFrameTime = 1.0 / 60.0;
  bool simulated = false;
};

class Clock {
 public:
  explicit Clock(ClockSettings settings = {});

  // Starts a frame: measures (or simulates) the real frame time and advances both clocks.
  void BeginFrame();
  // True while fixed steps are owed; advances the fixed clock by one step each call.
  bool NextFixedStep();
  void EndFixedSteps();

  // Tests and tools can drive a simulated clock with frames of their own length.
  void SetSimulatedFrameTime(double seconds) { settings_.simulatedFrameTime = seconds; }
  // The next frame lasts `seconds` of real time, whatever the clock (a replay plays a run's
  // own frames). A real clock first waits until that much time has passed since the last
  // frame began, so the frames keep their pace.
  void ScriptNextFrame(double seconds) { scripted_ = seconds; }
  // How far game time is ahead of the fixed clock (0 to one step): which frames the coming
  // fixed steps fall in. Setting it moves the fixed clock, never game time.
  [[nodiscard]] double FixedPhase() const { return time_ - fixedTime_; }
  void SetFixedPhase(double phase) { fixedTime_ = time_ - phase; }

  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  [[nodiscard]] double TimeScale() const { return timeScale_; }

  [[nodiscard]] double GameTime() const { return inFixedStep_ ? fixedTime_ : time_; }
  // The frame's game time, also inside a fixed step (where GameTime is the step's time).
  [[nodiscard]] double FrameTime() const { return time_; }
  [[nodiscard]] double DeltaTime() const { return inFixedStep_ ? settings_.fixedDeltaTime : deltaTime_; }
  [[nodiscard]] double UnscaledTime() const { return unscaledTime_; }
  [[nodiscard]] double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  [[nodiscard]] double FixedDeltaTime() const { return settings_.fixedDeltaTime; }
  [[nodiscard]] double FixedTime() const { return fixedTime_; }
  [[nodiscard]] std::int64_t FrameCount() const { return frameCount_; }
  [[nodiscard]] bool InFixedStep() const { return inFixedStep_; }
  [[nodiscard]] bool Simulated() const { return settings_.simulated; }
  // Seconds of the real machine clock since the clock was made (for wall-time reports).
  [[nodiscard]] double WallSeconds() const;

 private:
  ClockSettings settings_;
  double timeScale_ = 1;
  double time_ = 0;
  double deltaTime_ = 0;
  double unscaledTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double fixedTime_ = 0;
  double lastWall_ = 0;
  double createdWall_ = 0;
  std::optional<double> scripted_;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  bool started_ = false;
};

// Read access to the running App's clock, for components ("Time.deltaTime").
// Everything reads 0 when no App exists.
class Time {
 public:
  [[nodiscard]] static double time();
  // Game time of the frame as a whole: what the audio rendered at the frame's start belongs
  // to. Inside a fixed step it runs ahead of time() by up to one step.
  [[nodiscard]] static double frameTime();
  [[nodiscard]] static double deltaTime();
  [[nodiscard]] static double unscaledTime();
  [[nodiscard]] static double unscaledDeltaTime();
  [[nodiscard]] static double fixedDeltaTime();
  [[nodiscard]] static double timeScale();
  static void SetTimeScale(double scale);
  [[nodiscard]] static std::int64_t frameCount();
};

}  // namespace engine
