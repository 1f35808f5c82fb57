// Cost of the developer console with full log lists (20,000 entries each, the cap): one GUI
// frame of the open GM window showing a page of 20 entries, built only (ImGui and the
// console's drawing, CPU) and built and drawn by the off-screen software renderer; the
// closed frame-rate box; taking one log message into full lists; and a page's texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/ScratchDir.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/scene/World.h"
#include "engine/window/Window.h"

namespace {

namespace GM = Fennic::GMConsole;

// A console with full lists in an App with an off-screen window of `width` x `height`.
class FullConsole {
 public:
  FullConsole(int width, int height) {
    engine::Log::SetVerbosity(engine::LogVerbosity::Quiet);
    engine::AppSettings settings;
    settings.headless = true;
    settings.dataDir = dataDir_.Path();
    settings.logToFile = false;
    app_ = std::make_unique<engine::App>(settings);
    window_ = &app_->AddSubsystem<engine::Window>(*app_, engine::WindowSettings{.width = width, .height = height, .offscreen = true});
    gui_ = &app_->AddSubsystem<engine::ImmediateGui>(*app_, *window_);
    console_ = &app_->GetWorld().CreateObject("GMCommand").AddComponent<GM::GMCommandMobileConsole>();
    // Messages of every kind and length, a few of them longer than an entry shows.
    for (size_t i = 0; i < GM::ConsoleLogLists::kLimit * 2; ++i) {
      const auto level = static_cast<engine::LogLevel>(i % 5);
      std::string text = "Message " + std::to_string(i) + " of the bench: ";
      text.append(i % 97 == 0 ? 1500 : 60 + i % 120, static_cast<char>('a' + i % 26));
      console_->dicLogs.Add(text, "", level);
    }
    app_->RunFrame();
  }

  engine::App& App() { return *app_; }
  engine::ImmediateGui& Gui() { return *gui_; }
  GM::GMCommandMobileConsole& Console() { return *console_; }

 private:
  bench_support::ScratchDir dataDir_;
  std::unique_ptr<engine::App> app_;
  engine::Window* window_ = nullptr;
  engine::ImmediateGui* gui_ = nullptr;
  GM::GMCommandMobileConsole* console_ = nullptr;
};

void GuiFrame(benchmark::State& state, bool open, bool submit) {
  FullConsole console(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  console.Console().SetIsshowGM(open);
  console.Gui().Frame(submit);
  for (auto _ : state) console.Gui().Frame(submit);
  state.counters["entries"] = static_cast<double>(console.Console().dicLogs.Count(GM::LogInfoFilter::VERBOSE));
}

void BM_ConsoleOpenBuilt(benchmark::State& state) { GuiFrame(state, true, false); }
void BM_ConsoleOpenDrawn(benchmark::State& state) { GuiFrame(state, true, true); }
void BM_ConsoleBoxDrawn(benchmark::State& state) { GuiFrame(state, false, true); }

void BM_ConsoleTakesALogMessage(benchmark::State& state) {
  FullConsole console(450, 800);
  for (auto _ : state) engine::Log::Write(engine::LogLevel::Warning, "A warning for the full lists");
}

void BM_ConsolePageTexts(benchmark::State& state) {
  FullConsole console(450, 800);
  int page = 0;
  for (auto _ : state) {
    GM::LogPage shown;
    const auto entries = console.Console().dicLogs.Page(GM::LogInfoFilter::VERBOSE, 20, page, shown);
    size_t length = 0;
    for (const auto& entry : entries) length += entry->ShownText(false).size();
    benchmark::DoNotOptimize(length);
    page = (page + 1) % 1000;
  }
}

}  // namespace

BENCHMARK(BM_ConsoleOpenBuilt)->Args({450, 800})->Args({750, 1334})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleOpenDrawn)->Args({450, 800})->Args({750, 1334})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleBoxDrawn)->Args({450, 800})->Args({750, 1334})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleTakesALogMessage);
BENCHMARK(BM_ConsolePageTexts)->Unit(benchmark::kMicrosecond);
