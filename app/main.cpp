// netswish: the game. See README.md for the options.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/AutoplayDriver.h"
#include "app/NotificationCommands.h"
#include "app/SceneIndex.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/CommandLine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Window.h"
#include "game/GameData.h"
#include "screens/ScreenPreview.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

// A throw-away data folder, removed when the program ends.
struct PreviewDataDir {
  std::filesystem::path path;
  PreviewDataDir() {
    path = std::filesystem::temp_directory_path() / engine::Concat("netswish-preview-", ::getpid());
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
  }
  ~PreviewDataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  PreviewDataDir(const PreviewDataDir&) = delete;
  PreviewDataDir& operator=(const PreviewDataDir&) = delete;
};

bool ReadAutoplayOptions(const engine::CommandLine& commandLine, bool headless, std::string& error) {
  app::AutoplayConfig& config = app::AutoplayDriver::config;
  if (auto song = commandLine.Value("song")) {
    char* end = nullptr;
    const long value = std::strtol(song->c_str(), &end, 10);
    if (song->empty() || *end != '\0' || value < 0 || value > 100000) {
      error = "--song needs a song number, not '" + *song + "'";
      return false;
    }
    config.song = static_cast<int>(value);
  }
  config.autoplay = commandLine.Has("autoplay");
  if (auto bot = commandLine.Value("bot")) {
    if (*bot == "perfect") {
      config.bot = BotKind::Perfect;
    } else if (*bot == "human") {
      config.bot = BotKind::Human;
    } else {
      error = "--bot is perfect or human, not '" + *bot + "'";
      return false;
    }
  }
  config.quitWhenOver = headless && config.autoplay;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::CommandLine commandLine("netswish", "Net Swish: catch every ball on the beat.");
  engine::EngineOptions::Register(commandLine);
  commandLine.AddOptionalValue("notifications", "on|off",
                               "print the scheduled local notifications and exit; on or off switches them");
  commandLine.AddFlag("deliver-notifications", "show the notifications that are due and exit (the desktop's timer)");
  commandLine.AddOption("content-url", "URL", "content server base (http://, https:// or file://)");
  commandLine.AddOption("screen", "NAME",
                        "open one screen with sample data: main, play, result, revive, pause, shop or loading");
  commandLine.AddOption("song", "N", "play song N of the catalogue at once");
  commandLine.AddFlag("autoplay", "let the bot play the song (headless: print a summary line and exit)");
  commandLine.AddOption("bot", "KIND", "the autoplay bot: perfect (default) or human");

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
  const std::optional<std::string> contentUrl = commandLine.Value("content-url");
  if (contentUrl && !contentUrl->starts_with("http://") && !contentUrl->starts_with("https://") &&
      !contentUrl->starts_with("file://")) {
    std::cerr << "netswish: --content-url needs an http://, https:// or file:// address, not '" << *contentUrl
              << "'\n";
    return 2;
  }
  std::optional<std::string> previewScreen = commandLine.Value("screen");
  if (previewScreen && !screens::IsPreviewName(*previewScreen)) {
    std::cerr << "netswish: --screen takes main, play, result, revive, pause, shop or loading, not '" << *previewScreen
              << "'\n";
    return 2;
  }
  // A preview's sample record never touches the player's own data folder.
  std::optional<PreviewDataDir> previewData;
  if (previewScreen && !options.dataDir) {
    previewData.emplace();
    options.dataDir = previewData->path;
  }
  if (!ReadAutoplayOptions(commandLine, options.headless, error)) {
    std::cerr << "netswish: " << error << '\n';
    return 2;
  }
  if (auto notifications = commandLine.Value("notifications")) {
    engine::Paths::Configure(options.assetsDir, options.dataDir);
    return app::RunNotificationsOption(*notifications);
  }
  if (commandLine.Has("deliver-notifications")) {
    engine::Paths::Configure(options.assetsDir, options.dataDir);
    return app::DeliverDueNotifications();
  }

  engine::App app(options.ToAppSettings());
  if (contentUrl) GameData::SetContentBaseUrl(*contentUrl);  // the game's run starts with the App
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
                                    .width = options.windowSize ? options.windowSize->first : 0,
                                    .height = options.windowSize ? options.windowSize->second : 0,
                                    .offscreen = options.headless,
                                    .keepLastFrame = options.screenshot.has_value(),
                                    .clearColor = engine::Color::Hex(0x1b2a4a),
                                    .barColor = engine::Color::Hex(0x0b1324)});
    if (!window->Ok()) {
      std::cerr << "netswish: could not open a window (use --headless to run without one)\n";
      return 1;
    }
  }

  // Open the sound device (or the loop-back device) before the first scene plays anything.
  (void)engine::Audio::Get();

  app::RegisterScenes(app);
  if (previewScreen) {
    // With a screenshot the preview ends itself once the screen has settled.
    const double quitAfter = options.screenshot && !options.frames && !options.seconds ? 1.0 : 0.0;
    app.Scenes().Register(app::kPreviewScene, "Preview", [name = *previewScreen, quitAfter](engine::World& world) {
      screens::BuildPreviewScene(world, name, quitAfter);
    });
    app.Scenes().LoadSceneNow(app::kPreviewScene);
  } else {
    app.Scenes().LoadSceneNow(app::kStartScene);
  }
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
