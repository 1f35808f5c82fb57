// The court headless: how many seconds of song a whole autoplayed run simulates per CPU
// second, and what one frame costs with 30 balls in flight against none (simulation only,
// and with the off-screen software window drawing the court), with the balls drawn between
// their last two steps (as the game does) and at their last step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/CourtScene.h"
#include "engine/core/App.h"
#include "engine/net/Reachability.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/SettingsStore.h"
#include "engine/window/Window.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "game/GameHooks.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/CourtBuilder.h"
#include "gameplay/MusicChannel.h"

namespace {

// Loads that finish at once and succeed, with the bench's notes; no sound.
class InstantLoads : public ContentHooks, public SoundHooks {
 public:
  std::vector<Orbrook::Data::NoteData> notes;
  void Load(const std::string&) override {}
  [[nodiscard]] bool isLoading() const override { return false; }
  [[nodiscard]] bool isSucess() const override { return true; }
  [[nodiscard]] std::span<const Orbrook::Data::NoteData> Notes() const override { return notes; }
  void LoadSound() override {}
  void stopBGM(int, float) override {}
  void LoadMusicAndPlay(int, bool) override {}
  void LoadMusic(int) override {}
  [[nodiscard]] bool isMusicLoading() const override { return false; }
  [[nodiscard]] bool isMusicLoad_Sucess() const override { return true; }
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The court built as the game builds it, with loads that succeed at once and a song clock
// on game time in place of the sound.
struct Court {
  explicit Court(bool window) {
    engine::AppSettings settings;
    settings.headless = true;
    settings.dataDir = data;
    settings.logToFile = false;
    app = std::make_unique<engine::App>(settings);
    if (window) app->AddSubsystem<engine::Window>(*app, engine::WindowSettings{.offscreen = true});
    engine::Reachability::SetOverride(false);
    engine::SettingsStore::Instance().SetInt("FirstPlay", 1);
    engine::World& world = app->GetWorld();
    const app::CourtScene scene = app::BuildCourtScene(world);
    world.Services().Provide<ContentHooks>(loads);
    world.Services().Provide<SoundHooks>(loads);
    world.Services().Provide<gameplay::MusicChannel>(song);
    hub = scene.control;
    court = scene.court;
    spawner = court.spawner;
    spawner->SetSeed(1);
    for (int i = 0; i < 3; ++i) app->RunFrame();
  }
  ~Court() {
    app->Shutdown();
    app.reset();
    engine::Reachability::SetOverride(std::nullopt);
    std::filesystem::remove_all(data);
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "netswish-bench-gameplay";
  InstantLoads loads;
  gameplay::ClockMusicChannel song;
  std::unique_ptr<engine::App> app;
  GameControl* hub = nullptr;
  CourtBuilder::Court court;
  BallCreatorControl* spawner = nullptr;
};

// A two-minute song: a note every 0.4 s, with quicker runs now and then.
std::vector<Orbrook::Data::NoteData> Song() {
  std::vector<Orbrook::Data::NoteData> notes;
  for (float t = 2; t < 120; t += (static_cast<int>(t) % 10 < 2) ? 0.2f : 0.4f)
    notes.push_back({.timeAppear = t, .noteOrder = static_cast<int>(notes.size())});
  return notes;
}

void WholeSongAutoplay(benchmark::State& state) {
  const auto notes = Song();
  double songSeconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    Court court(false);
    court.loads.notes = notes;
    court.app->GetWorld().CreateObject("Bot").AddComponent<AutoplayBot>().Watch(*court.spawner);
    const double start = CpuSeconds();
    court.hub->Play(0, Item_Source::Songlist);
    const double gameStart = court.app->GetClock().GameTime();
    while (court.hub->stateCur != GameControl::GameState::End && court.app->GetClock().GameTime() < 200)
      court.app->RunFrame();
    cpu += CpuSeconds() - start;
    songSeconds += court.app->GetClock().GameTime() - gameStart;
  }
  state.counters["song_seconds_per_cpu_second"] = songSeconds / cpu;
}
BENCHMARK(WholeSongAutoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of a run, with no ball or with 30 in the air (one launched every 1.54 s / 30),
// simulated only or also drawn by the off-screen software window, the balls interpolated
// between steps or not.
void CourtFrame(benchmark::State& state) {
  const auto wanted = static_cast<size_t>(state.range(0));
  const bool window = state.range(1) != 0;
  Court court(window);
  court.spawner->pf_ball->GetComponent<engine::Rigidbody2D>()->SetInterpolate(state.range(2) != 0);
  court.hub->go_play->SetActive(true);
  std::vector<engine::Ref<engine::GameObject>> balls;
  int frame = 0;
  auto launch = [&] {
    if (wanted == 0) return;
    engine::GameObject& ball = court.app->GetWorld().Instantiate(*court.spawner->pf_ball);
    ball.GetTransform().SetPosition(court.spawner->anchorPos->GetTransform().Position());
    ball.SetActive(true);
    ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({0.35f + static_cast<float>(frame % 50) * 0.11f, 11.5f});
    balls.emplace_back(&ball);
    if (balls.size() > wanted) {
      if (balls.front()) court.app->GetWorld().Destroy(*balls.front());
      balls.erase(balls.begin());
    }
  };
  for (; frame < 120; ++frame) {
    if (frame % 3 == 0) launch();
    court.app->RunFrame();
  }
  for (auto _ : state) {
    if (++frame % 3 == 0) launch();
    court.app->RunFrame();
  }
  state.counters["balls"] = static_cast<double>(balls.size());
}
BENCHMARK(CourtFrame)
    ->Args({0, 0, 1})
    ->Args({30, 0, 0})
    ->Args({30, 0, 1})
    ->Args({0, 1, 1})
    ->Args({30, 1, 0})
    ->Args({30, 1, 1})
    ->ArgNames({"balls", "window", "interpolate"})
    ->Unit(benchmark::kMicrosecond);

// The frame a run's first ball is thrown in, drawn by the off-screen software window at the
// reference size: the slowest frame from the run's start until that ball has flown half a
// second (the ball, its trail and its effects are drawn for the first time there). The court
// has had half a second of frames to load first, as under the splash.
void FirstBallFrame(benchmark::State& state) {
  const auto notes = Song();
  for (auto _ : state) {
    Court court(true);
    court.loads.notes = notes;
    for (int i = 0; i < 30; ++i) court.app->RunFrame();
    court.app->GetWorld().CreateObject("Bot").AddComponent<AutoplayBot>().Watch(*court.spawner);
    court.hub->Play(0, Item_Source::Songlist);
    double slowest = 0;
    int afterLaunch = -1;
    for (int frame = 0; frame < 2000 && afterLaunch < 30; ++frame) {
      const auto before = std::chrono::steady_clock::now();
      court.app->RunFrame();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
      if (afterLaunch < 0 && court.spawner->indexCur > 0) afterLaunch = 0;
      if (afterLaunch >= 0) {
        slowest = std::max(slowest, seconds);
        ++afterLaunch;
      }
    }
    if (afterLaunch < 0) {
      state.SkipWithError("no ball was thrown");
      return;
    }
    state.SetIterationTime(slowest);
  }
}
BENCHMARK(FirstBallFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
