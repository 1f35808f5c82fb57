/*
 * Drives the game frame by frame: Run repeats RunFrame until a quit or a limit, then Shutdown
 * tears the objects down. RunFrame moves the clock on and hands control to the hooks, the world,
 * its routines and the scene manager in a fixed order. RunFrame and Shutdown make this App the
 * current one while they work and put the earlier one back, so code they call finds the right App
 * when several exist.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <chrono>

#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/storage/DataFiles.h"

namespace engine {
namespace {

App* current = nullptr;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ClockSettings ClockFor(const AppSettings& settings) {
  ClockSettings clock = settings.clock;
  // Headless forces a simulated clock; a clock set to simulated stays so with a window too.
  clock.simulated = clock.simulated || settings.headless;
  return clock;
}

}  // namespace

App::App(AppSettings settings)
    : settings_(std::move(settings)),
      clock_(ClockFor(settings_)),
      seeds_(settings_.seed.value_or(SeedSource::DrawFromSystem())),
      world_(std::make_unique<World>()),
      scenes_(std::make_unique<SceneManager>(*world_)),
      previous_(current) {
  // The resets run before `current` is set, so App::Current() does not give them this App.
  AppReset::RunAll();  // a new App is a new run of the game
  current = this;
  // The paths come first: the log file and the sweep both ask for Paths::Data().
  Paths::Configure(settings_.assetsDir, settings_.dataDir);
  if (settings_.logToFile) Log::OpenFile(Paths::Data() / "netswish.log");
  Log::Info("Seed: ", seeds_.ProcessSeed(), settings_.seed ? "" : " (drawn; --seed repeats it)");
  SweepLeftovers();
}

void App::SweepLeftovers() {
  // What a killed run left half-written is of no use to anyone: its temporary files, and
  // the throw-away data folders of runs that could not use the real one.
  const std::vector<std::string> files = SweepStaleTemporaries(Paths::Data());
  const std::vector<std::string> folders = SweepStaleFolders(std::filesystem::temp_directory_path(), kThrowAwayPrefix);
  if (!files.empty()) Log::Info("Removed ", files.size(), " temporary files left by an earlier run, the first ", files[0]);
  if (!folders.empty()) Log::Info("Removed ", folders.size(), " throw-away data folders of earlier runs");
}

App::~App() {
  // Objects go while the world, the scenes and the subsystems still exist; the scene manager then
  // goes before the world it was given a reference to.
  Shutdown();
  scenes_.reset();
  world_.reset();
  // Newest first: later subsystems may use earlier ones.
  while (!subsystems_.empty()) subsystems_.pop_back();
  // Closed after the subsystems, so what their destructors log still reaches the file.
  if (settings_.logToFile) Log::CloseFile();
  if (current == this) current = previous_;
}

App* App::Current() { return current; }

int App::AddHook(FramePhase phase, std::function<void()> hook) {
  const int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void App::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void App::RunHooks(FramePhase phase) {
  // By id, so a hook removed by an earlier one in the same phase does not run.
  std::vector<int> due;
  // Ids are gathered first, so a hook added while the phase runs waits for the phase's next run.
  for (const Hook& h : hooks_) {
    if (h.phase == phase) due.push_back(h.id);
  }
  for (int id : due) {
    const auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    // A copy, because the hook may add or remove hooks, itself included, and that moves or
    // destroys the stored function.
    const std::function<void()> run = it->run;
    run();
  }
}

void App::SyncRoutineClock() {
  world_->Routines().SetNow(clock_.FrameCount(), clock_.GameTime(), clock_.UnscaledTime());
}

void App::RunFrame() {
  App* outer = current;
  current = this;
  const double frameStart = SteadySeconds();
  wait_ = 0;

  if (clock_.Simulated()) {
    // Only a simulated clock waits for this work (a real one goes on while it runs): the
    // wait is not the frame's own work.
    const double before = SteadySeconds();
    background_.WaitIdle();
    wait_ += SteadySeconds() - before;
  }
  clock_.BeginFrame();
  SyncRoutineClock();
  RunHooks(FramePhase::BeginFrame);
  RunHooks(FramePhase::Input);
  input_.Dispatch();

  // Called before the fixed steps and again before Update, so components added by input or by a
  // fixed step are started in time as well.
  world_->RunPendingStarts();
  while (clock_.NextFixedStep()) {
    world_->FixedUpdate();
    RunHooks(FramePhase::PhysicsStep);
  }
  clock_.EndFixedSteps();

  // Set again once the fixed steps are over, so the routines and delayed calls below go by the
  // clock's values for the rest of the frame.
  SyncRoutineClock();
  world_->RunPendingStarts();
  world_->Update();
  RunHooks(FramePhase::AfterUpdate);
  world_->Routines().ResumeFrameWaits();
  world_->Routines().RunDueInvokes();
  world_->LateUpdate();

  RunHooks(FramePhase::Draw);
  RunHooks(FramePhase::Gui);
  RunHooks(FramePhase::Present);
  world_->Routines().ResumeEndOfFrameWaits();

  world_->FlushDestroyed();
  scenes_->ProcessPendingLoad();
  // With 16 ms from start to end and 10 ms noted as waiting, the work is 6 ms; never below zero,
  // should the noted waits exceed the measured time.
  lastFrameWork_ = std::max(0.0, SteadySeconds() - frameStart - wait_);
  if (frameObserver_) frameObserver_(lastFrameWork_);
  current = outer;
}

int App::Run() {
  while (!quitRequested_) {
    // Limits are tested before a frame, so a limit of 0 runs none. The 1e-9 below absorbs
    // rounding: steps that add up to just under the limit do not earn an extra frame.
    if (settings_.maxFrames && clock_.FrameCount() >= *settings_.maxFrames) break;
    if (settings_.maxSeconds && clock_.UnscaledTime() >= *settings_.maxSeconds - 1e-9) break;
    RunFrame();
  }
  Shutdown();
  return exitCode_;
}

void App::RequestQuit(int exitCode) {
  // The first request decides the exit code; later ones change nothing. A frame under way still
  // runs to its end.
  if (!quitRequested_) exitCode_ = exitCode;
  quitRequested_ = true;
}

void App::SetApplicationPaused(bool paused) {
  // Noted even during playback, so the window's real state can still be asked for.
  livePaused_ = paused;
  if (input_.PlayingBack()) return;
  ApplyApplicationPaused(paused);
}

void App::ApplyApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  Log::Info(paused ? "The application is paused (focus lost or minimised)" : "The application goes on");
  world_->BroadcastApplicationPause(paused);
}

void App::Shutdown() {
  if (shutDown_) return;
  // Set before anything is called, so a Shutdown from a quit handler or hook returns at once.
  shutDown_ = true;
  App* outer = current;
  current = this;
  world_->BroadcastApplicationQuit();
  RunHooks(FramePhase::Shutdown);
  world_->DestroyAll();
  current = outer;
}

}  // namespace engine
