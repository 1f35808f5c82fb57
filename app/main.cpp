// netswish: the game. See README.md for the options.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/SceneIndex.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/CommandLine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Window.h"
#include "game/GameData.h"
#include "platform/NotificationService.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  engine::CommandLine commandLine("netswish", "Net Swish: catch every ball on the beat.");
  engine::EngineOptions::Register(commandLine);
  commandLine.AddFlag("notifications", "print the scheduled local notifications and exit");
  commandLine.AddOption("content-url", "URL", "content server base (http://, https:// or file://)");

  std::string error;
  engine::EngineOptions options;
  if (!commandLine.Parse(argc, argv, error) || !engine::EngineOptions::Read(commandLine, options, error)) {
    std::cerr << "netswish: " << error << "\n\n" << commandLine.Usage();
    return 2;
  }
  if (options.help) {
    std::cout << commandLine.Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "netswish " << NETSWISH_VERSION << '\n';
    return 0;
  }
  engine::Log::SetVerbosity(options.verbosity);
  if (auto url = commandLine.Value("content-url")) {
    if (!url->starts_with("http://") && !url->starts_with("https://") && !url->starts_with("file://")) {
      std::cerr << "netswish: --content-url needs an http://, https:// or file:// address, not '" << *url << "'\n";
      return 2;
    }
    GameData::SetContentBaseUrl(*url);
  }
  if (commandLine.Has("notifications")) {
    engine::Paths::Configure(options.assetsDir, options.dataDir);
    std::cout << platform::NotificationService(platform::NotificationService::DefaultFile()).FormatTable();
    return 0;
  }

  engine::App app(options.ToAppSettings());
  // Ctrl-C and a polite kill end the run through the normal quit path, so nothing is lost.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  app.AddHook(engine::FramePhase::BeginFrame, [&app] {
    if (stopRequested) app.RequestQuit(0);
  });

  // A window; headless only an off-screen canvas at the reference size, and only for a screenshot.
  engine::Window* window = nullptr;
  if (!options.headless || options.screenshot) {
    window = &app.AddSubsystem<engine::Window>(
        app, engine::WindowSettings{.title = "Net Swish",
                                    .offscreen = options.headless,
                                    .keepLastFrame = options.screenshot.has_value(),
                                    .clearColor = engine::Color::Hex(0x1b2a4a)});
    if (!window->Ok()) {
      std::cerr << "netswish: could not open a window (use --headless to run without one)\n";
      return 1;
    }
  }

  // Open the sound device (or the loop-back device) before the first scene plays anything.
  (void)engine::Audio::Get();

  app::RegisterScenes(app);
  app.Scenes().LoadSceneNow(app::kStartScene);
  int exitCode = app.Run();
  // A screenshot that was asked for but not written fails the run (it was logged).
  if (window && options.screenshot && !window->SaveScreenshot(*options.screenshot) && exitCode == 0) exitCode = 1;

  if (options.headless) {
    const engine::Clock& clock = app.GetClock();
    std::printf("frames=%lld game_seconds=%.3f wall_seconds=%.3f\n", static_cast<long long>(clock.FrameCount()),
                clock.GameTime(), clock.WallSeconds());
  }
  return exitCode;
}
