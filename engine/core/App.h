#pragma once
// The application: the clock, the world of scene objects, scenes, input, the engine's
// subsystems (window, audio, requests...) and the frame loop. One frame runs:
//
//   clock; BeginFrame hooks; Input hooks, then pointer and key dispatch;
//   each owed fixed step: every FixedUpdate, then PhysicsStep hooks (step + its callbacks);
//   Update; AfterUpdate hooks (tweens); routines waiting for a frame, a time or a condition;
//   due delayed calls; LateUpdate; Draw, Gui, Present hooks; routines waiting for the end of
//   the frame; deferred destruction; a pending scene load.
//
// On a simulated clock a frame first waits for the background work it depends on
// (BackgroundWork), so headless runs repeat frame for frame.
//
// Start runs before a component's first FixedUpdate or Update. Exactly one App is current
// at a time (the last one made); components reach it through App::Current().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Input.h"
#include "engine/core/SeedSource.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

enum class FramePhase { BeginFrame, Input, PhysicsStep, AfterUpdate, Draw, Gui, Present, Shutdown };

struct AppSettings {
  bool headless = false;  // simulated clock, no window
  ClockSettings clock;
  std::optional<std::int64_t> maxFrames;
  std::optional<double> maxSeconds;  // of unscaled time
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> dataDir;
  bool logToFile = true;  // netswish.log in the data folder
  std::optional<std::filesystem::path> wavOutput;  // the loop-back audio mix, as a WAV file
  std::optional<std::uint64_t> seed;  // the run's seed; drawn from the system (and logged) when unset
};

// Base of the engine's long-lived services; the App destroys them after the scene objects,
// newest first.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
};

class App {
 public:
  explicit App(AppSettings settings = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  [[nodiscard]] static App* Current();

  [[nodiscard]] World& GetWorld() { return *world_; }
  [[nodiscard]] SceneManager& Scenes() { return *scenes_; }
  [[nodiscard]] Clock& GetClock() { return clock_; }
  [[nodiscard]] Input& GetInput() { return input_; }
  [[nodiscard]] SeedSource& Seeds() { return seeds_; }
  [[nodiscard]] const SeedSource& Seeds() const { return seeds_; }
  // The background jobs a simulated frame waits for (BackgroundWork).
  [[nodiscard]] BackgroundWork& Background() { return background_; }
  [[nodiscard]] const AppSettings& Settings() const { return settings_; }
  [[nodiscard]] bool Headless() const { return settings_.headless; }

  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  template <class T, class... Args>
  T& AddSubsystem(Args&&... args) {
    auto subsystem = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *subsystem;
    subsystems_.push_back(std::move(subsystem));
    return added;
  }
  template <class T>
  [[nodiscard]] T* GetSubsystem() const {
    for (const auto& s : subsystems_) {
      if (auto* match = dynamic_cast<T*>(s.get())) return match;
    }
    return nullptr;
  }

  void RunFrame();
  // Runs frames until a quit is requested or a frame or time limit is reached, then shuts
  // down; returns the exit code given to RequestQuit (0 by default).
  int Run();
  void RequestQuit(int exitCode = 0);
  [[nodiscard]] bool QuitRequested() const { return quitRequested_; }
  [[nodiscard]] int ExitCode() const { return exitCode_; }
  // The window lost or regained focus (a phone app went to the background and back).
  // While an input tape plays back, the tape's own focus changes apply (ApplyApplicationPaused)
  // and the window's are held until it ends.
  void SetApplicationPaused(bool paused);
  [[nodiscard]] bool ApplicationPaused() const { return paused_; }
  // What the window says, whatever a tape plays.
  [[nodiscard]] bool LiveApplicationPaused() const { return livePaused_; }
  // Pauses or resumes the application at once (a tape player).
  void ApplyApplicationPaused(bool paused);
  // Sends OnApplicationQuit, runs the Shutdown hooks and destroys every object. Idempotent.
  void Shutdown();

  // Frame timing: the window notes the time it spent waiting for the display (vsync, the
  // frame cap), which is not the frame's work, and so is a simulated clock's wait for
  // background work (decodes, rasterisations, file reads: a real clock goes on meanwhile). The last frame's work in seconds of the real clock, from the frame's
  // start to its end less those waits, goes to the frame observer.
  void NoteWait(double seconds) { wait_ += seconds; }
  [[nodiscard]] double LastFrameWorkSeconds() const { return lastFrameWork_; }
  void SetFrameObserver(std::function<void(double workSeconds)> observer) { frameObserver_ = std::move(observer); }

 private:
  void RunHooks(FramePhase phase);
  void SyncRoutineClock();
  // At start: removes the leftovers of earlier runs that were killed.
  static void SweepLeftovers();

  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> run;
  };

  AppSettings settings_;
  Clock clock_;
  Input input_;
  SeedSource seeds_;
  BackgroundWork background_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool livePaused_ = false;
  bool shutDown_ = false;
  int exitCode_ = 0;
  App* previous_ = nullptr;
  double wait_ = 0;  // this frame's time spent waiting (see NoteWait)
  double lastFrameWork_ = 0;
  std::function<void(double)> frameObserver_;
};

}  // namespace engine
