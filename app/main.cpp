// netswish: the game. See README.md for the options.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/AdPreview.h"
#include "app/AdsLink.h"
#include "app/AutoplayDriver.h"
#include "app/DeveloperConsole.h"
#include "app/EventsCommand.h"
#include "app/KeyScript.h"
#include "app/NotificationCommands.h"
#include "app/SceneIndex.h"
#include "app/ServiceStartup.h"
#include "app/WindowPlacement.h"
#include "app/replay/ReplayCheck.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/CommandLine.h"
#include "engine/core/EngineOptions.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/ProcessMemory.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/storage/SettingsStore.h"
#include "engine/window/Gamepads.h"
#include "engine/window/Window.h"
#include "game/GameData.h"
#include "game/MySongs.h"
#include "game/PlayerSettings.h"
#include "game/ReplayFile.h"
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

// A song number: 0 to 100000.
std::optional<int> SongNumber(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 100000) return std::nullopt;
  return static_cast<int>(value);
}

bool ReadAutoplayOptions(const engine::CommandLine& commandLine, bool headless, std::string& error) {
  app::AutoplayConfig& config = app::AutoplayDriver::config;
  if (auto song = commandLine.Value("song")) {
    // mine:N, the N-th of My songs
    const bool mine = song->starts_with("mine:");
    const std::optional<int> number = SongNumber(mine ? song->substr(5) : *song);
    if (!number) {
      error = mine ? "--song mine:N needs the number of one of My songs, not '" + *song + "'"
                   : "--song needs a song number, not '" + *song + "'";
      return false;
    }
    (mine ? config.mySong : config.song) = *number;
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

// --replay FILE: the recorded run takes the place of --song, --autoplay, --bot and --seed.
// Usage errors give 2; a file that is not a playable replay gives 1.
int ReadReplayOption(const engine::CommandLine& commandLine, bool headless) {
  const std::optional<std::string> file = commandLine.Value("replay");
  if (!file) return 0;
  for (const char* other : {"song", "autoplay", "bot", "seed", "screen"}) {
    if (commandLine.Has(other)) {
      std::cerr << "netswish: --replay plays the run the file holds; it does not go with --" << other << '\n';
      return 2;
    }
  }
  ReplayFile::Decoded decoded = ReplayFile::Load(*file);
  if (!decoded.replay) {
    std::cerr << "netswish: " << *file << ' ' << decoded.error << '\n';
    return 1;
  }
  app::AutoplayConfig& config = app::AutoplayDriver::config;
  config.replay = std::make_shared<const Replay>(std::move(*decoded.replay));
  config.quitWhenOver = headless;
  return 0;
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
                        "open one screen with sample data: main, play, result, revive, pause, shop, notice, "
                        "loading, settings, calibration, interstitial, video or adloading");
  commandLine.AddOption("song", "N", "play song N of the catalogue at once (mine:N: the N-th of My songs)");
  commandLine.AddFlag("autoplay", "let the bot play the song (headless: print a summary line and exit)");
  commandLine.AddOption("bot", "KIND", "the autoplay bot: perfect (default) or human");
  commandLine.AddOption("ads", "LIST",
                        "ad network switches for this run, e.g. fill=0.5,latency=2,show-fail=0.2,silent");
  commandLine.AddOptionalValue("events", "N", "print the last N recorded analytics events (default 20) and exit");
  commandLine.AddFlag("no-analytics", "record and send no analytics event in this run");
  commandLine.AddOption("analytics-url", "URL", "post the recorded analytics events to this collector (http:// or https://)");
  commandLine.AddOption("replay", "FILE", "watch a recorded run again (headless: print its summary line and exit)");
  commandLine.AddFlag("developer", "show the developer console's frame-rate box from the start (` toggles it)");
  commandLine.AddOption("console", "LINE",
                        "run a console command once the game has started and print its result, then quit (repeatable)");
  commandLine.AddFlag("console-stay", "keep running after the --console lines");
  commandLine.AddOption("keys", "LIST",
                        "press these keys one by one from 0.3 s on, 0.1 s apart (comma separated: up, down, left, "
                        "right, tab, enter, space, escape or a letter)");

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
  std::vector<engine::Key> keyScript;
  if (const std::optional<std::string> keys = commandLine.Value("keys")) {
    std::optional<std::vector<engine::Key>> parsed = app::KeyScript::Parse(*keys, error);
    if (!parsed) {
      std::cerr << "netswish: " << error << "\n\n" << commandLine.Usage();
      return 2;
    }
    keyScript = std::move(*parsed);
  }
  const std::optional<std::string> contentUrl = commandLine.Value("content-url");
  if (contentUrl && !contentUrl->starts_with("http://") && !contentUrl->starts_with("https://") &&
      !contentUrl->starts_with("file://")) {
    std::cerr << "netswish: --content-url needs an http://, https:// or file:// address, not '" << *contentUrl
              << "'\n";
    return 2;
  }
  std::optional<std::string> previewScreen = commandLine.Value("screen");
  if (previewScreen && !screens::IsPreviewName(*previewScreen) && !app::IsAdPreviewName(*previewScreen)) {
    std::cerr << "netswish: --screen takes main, play, result, revive, pause, shop, notice, loading, settings, "
                 "calibration, interstitial, video or adloading, not '"
              << *previewScreen << "'\n";
    return 2;
  }
  if (previewScreen && commandLine.Has("console")) {
    std::cerr << "netswish: --console runs in the game, not in a --screen preview\n";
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
  if (const int status = ReadReplayOption(commandLine, options.headless); status != 0) return status;
  if (auto notifications = commandLine.Value("notifications")) {
    engine::Paths::Configure(options.assetsDir, options.dataDir);
    return app::RunNotificationsOption(*notifications);
  }
  if (auto events = commandLine.Value("events")) {
    engine::Paths::Configure(options.assetsDir, options.dataDir);
    return app::PrintRecordedEvents(*events);
  }
  app::ServicesOptions services{.analytics = !commandLine.Has("no-analytics"),
                                .collectorUrl = commandLine.Value("analytics-url")};
  if (services.collectorUrl && !services.collectorUrl->starts_with("http://") &&
      !services.collectorUrl->starts_with("https://")) {
    std::cerr << "netswish: --analytics-url needs an http:// or https:// address\n";
    return 2;
  }
  if (commandLine.Has("deliver-notifications")) {
    engine::Paths::Configure(options.assetsDir, options.dataDir);
    return app::DeliverDueNotifications();
  }

  // Drawing makes and drops window-sized textures: freed memory is kept for them. A run that
  // draws nothing keeps the C library's usual habits (and its smaller footprint).
  const bool draws = !options.headless || options.screenshot || options.frameStats;
  if (draws) engine::ReuseFreedMemory();
  engine::App app(options.ToAppSettings());
  if (contentUrl) GameData::SetContentBaseUrl(*contentUrl);  // the game's run starts with the App
  if (const auto& replay = app::AutoplayDriver::config.replay) {
    MySongs::Load();  // a replay may be of one of them
    if (const std::string why = app::WhyUnplayable(*replay); !why.empty()) {
      std::cerr << "netswish: " << *commandLine.Value("replay") << ' ' << why << '\n';
      return 1;
    }
  }
  // Ctrl-C and a polite kill end the run through the normal quit path, so nothing is lost.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  app.AddHook(engine::FramePhase::BeginFrame, [&app] {
    if (stopRequested) app.RequestQuit(0);
  });

  engine::FrameStats frameStats;
  if (options.frameStats) app.SetFrameObserver([&frameStats](double seconds) { frameStats.Add(seconds); });

  // A window; headless only an off-screen canvas, for a screenshot or to measure drawing.
  engine::Window* window = nullptr;
  if (draws) {
    engine::WindowSettings windowSettings{.title = "Net Swish",
                                          .width = options.windowSize ? options.windowSize->first : 0,
                                          .height = options.windowSize ? options.windowSize->second : 0,
                                          .offscreen = options.headless,
                                          .keepLastFrame = options.screenshot.has_value(),
                                          .clearColor = engine::Color::Hex(0x1b2a4a),
                                          .barColor = engine::Color::Hex(0x0b1324)};
    // A real window opens where the last launch left it (a preview's data folder is new).
    if (!options.headless) {
      app::WindowPlacement::Apply(engine::SettingsStore::Instance(), windowSettings, options.windowSize.has_value());
    }
    window = &app.AddSubsystem<engine::Window>(app, windowSettings);
    if (!window->Ok()) {
      std::cerr << "netswish: could not open a window (use --headless to run without one)\n";
      return 1;
    }
    if (!options.headless) {
      // F11 and Alt+Enter change it as the settings panel does; the place is kept at quit.
      window->AddFullScreenListener([](bool on) { PlayerSettings().SetFullScreen(on); });
      app.AddHook(engine::FramePhase::Shutdown, [window] {
        if (const auto placement = window->GetPlacement()) {
          engine::SettingsStore& store = engine::SettingsStore::Instance();
          app::WindowPlacement::Store(store, *placement);
          store.Save();
        }
      });
    }
  }

  // Game pads play alongside a window; headless runs take their input from code only, so
  // that they repeat.
  if (!options.headless) {
    (void)app.AddSubsystem<engine::Gamepads>(
        app, engine::GamepadSettings{.mappingsFile = engine::Paths::Data() / "gamecontrollerdb.txt"});
  }

  if (!app::ConfigureAdNetwork(app, commandLine.Value("ads"), error)) {
    std::cerr << "netswish: --ads: " << error << '\n';
    return 2;
  }
  // The developer GUI draws over the window's frame; it costs nothing while nothing is shown.
  if (window) (void)app.AddSubsystem<engine::ImmediateGui>(app, *window);

  // Open the sound device (or the loop-back device) before the first scene plays anything.
  (void)engine::Audio::Get();

  // The outside services' stand-ins, before the game scene starts them.
  if (!previewScreen) app::EnsureDesktopServices(app, services);
  // Made before the first scene so that it keeps every line of the log from the start.
  const app::ConsoleOptions console{.developer = commandLine.Has("developer"),
                                    .lines = commandLine.Values("console"),
                                    .stay = commandLine.Has("console-stay"),
                                    .song = app::AutoplayDriver::config.mySong
                                                ? std::optional(MySongs::FirstIndex() + *app::AutoplayDriver::config.mySong)
                                                : app::AutoplayDriver::config.song};
  app::AttachDeveloperConsole(app, console);

  app::KeyScript::Attach(app, std::move(keyScript));

  app::RegisterScenes(app);
  if (previewScreen) {
    // With a screenshot the preview ends itself once the screen has settled.
    const double quitAfter = options.screenshot && !options.frames && !options.seconds ? 1.0 : 0.0;
    app.Scenes().Register(app::kPreviewScene, "Preview", [name = *previewScreen, quitAfter](engine::World& world) {
      if (app::IsAdPreviewName(name)) {
        app::BuildAdPreview(world, name, quitAfter);
      } else {
        screens::BuildPreviewScene(world, name, quitAfter);
      }
    });
    app.Scenes().LoadSceneNow(app::kPreviewScene);
  } else {
    app.Scenes().LoadSceneNow(app::kStartScene);
  }
  int exitCode = app.Run();
  // A screenshot that was asked for but not written fails the run (it was logged).
  if (window && options.screenshot && !window->SaveScreenshot(*options.screenshot) && exitCode == 0) exitCode = 1;

  // A console script's output is its results alone.
  const bool scriptOnly = !console.lines.empty() && !console.stay;
  if (options.headless && !scriptOnly) {
    const engine::Clock& clock = app.GetClock();
    std::printf("frames=%lld game_seconds=%.3f wall_seconds=%.3f", static_cast<long long>(clock.FrameCount()),
                clock.GameTime(), clock.WallSeconds());
    // The playing part alone (the song from its loaded start to its end): the speed figure.
    if (const app::PlayTiming& played = app::AutoplayDriver::played; played.measured) {
      std::printf(" play_seconds=%.3f play_wall_seconds=%.3f", played.gameSeconds, played.wallSeconds);
    }
    std::printf("\n");
  }
  if (options.frameStats) {
    std::printf("%s\n", engine::FrameStats::Line(frameStats.Summarise(), engine::PeakResidentMiB()).c_str());
  }
  return exitCode;
}
