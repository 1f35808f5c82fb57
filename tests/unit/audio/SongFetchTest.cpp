// The song fetch and cache against a real HTTP server on 127.0.0.1, frame by frame on the
// simulated clock. Songs are MP3s encoded in-process.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/MusicLoadProgress.h"
#include "audio/SongAudioCatalogue.h"
#include "audio/SongAudioCache.h"
#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/unit/engine/audio/TestSignals.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;

using Bytes = std::vector<std::uint8_t>;

// Made once per length. The server's thread asks for songs too, so the table is locked (its
// entries never move once made).
const Bytes& Song(double seconds) {
  static std::mutex mutex;
  static std::map<double, Bytes> made;
  std::lock_guard lock(mutex);
  auto& bytes = made[seconds];
  if (bytes.empty()) {
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    bytes = audio_test::EncodeMp3(audio_test::Tone(frames, 2, kRate, 330), 2, kRate);
  }
  return bytes;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TestCatalogue : public SongAudioCatalogue {
 public:
  std::string FileStem(int indexSong) const override { return "song" + std::to_string(indexSong); }
  std::string Link(int indexSong) const override {
    auto found = links.find(indexSong);
    return found == links.end() ? std::string() : found->second;
  }
  int CurrentSongIndex() const override { return current; }
  double MinimumSeconds(int indexSong) const override {
    auto found = minimum.find(indexSong);
    return found == minimum.end() ? 0 : found->second;
  }

  std::map<int, std::string> links;
  std::map<int, double> minimum;
  int current = -1;
};

class ProgressLog : public MusicLoadProgress {
 public:
  void SetProgress(float ratio) override { seen.push_back({ratio, engine::Time::time()}); }
  struct Step {
    float ratio;
    double time;
  };
  std::vector<Step> seen;
};

class SongFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Routes().Get(R"(/hoopwave/(\w+)\.mp3)", [this](const httplib::Request& request, httplib::Response& response) {
      ++hits;
      const std::string name = request.matches[1];
      std::lock_guard lock(mutex);
      auto found = served.find(name);
      if (found == served.end()) {
        response.status = 404;
        response.set_content("not here", "text/plain");
        return;
      }
      response.set_content(std::string(found->second.begin(), found->second.end()), "audio/mpeg");
    });
    // Announces a whole song, sends half of it, then hangs up.
    server.Routes().Get("/truncated.mp3", [](const httplib::Request&, httplib::Response& response) {
      const Bytes& song = Song(12);
      response.set_content_provider(song.size(), "audio/mpeg", [&song](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        sink.write(reinterpret_cast<const char*>(song.data()), song.size() / 2);
        return true;
      });
    });
    // Sends one byte, then nothing more until the test ends. (curl measures speed over the
    // last five seconds, so a larger first piece would hold the stall off for that long.)
    server.Routes().Get("/stalled.mp3", [this](const httplib::Request&, httplib::Response& response) {
      const Bytes& song = Song(12);
      response.set_content_provider(song.size(), "audio/mpeg", [this, &song](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) {
          sink.write(reinterpret_cast<const char*>(song.data()), 1);
          return true;
        }
        for (int i = 0; i < 10000 && !server.Stopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
      });
    });
    // Ten bytes a second for ever, a little at a time.
    server.Routes().Get("/trickle.mp3", [this](const httplib::Request&, httplib::Response& response) {
      const Bytes& song = Song(12);
      response.set_content_provider(song.size(), "audio/mpeg", [this, &song](size_t offset, size_t, httplib::DataSink& sink) {
        for (int i = 0; i < 100 && !server.Stopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !server.Stopping() && sink.write(reinterpret_cast<const char*>(song.data()) + offset, 1);
      });
    });
    ASSERT_TRUE(server.Start());

    engine::AppSettings settings;
    settings.assetsDir = package.Path();
    StartApp(settings);
    for (int i = 0; i < 8; ++i) catalogue.links[i] = server.Url("/hoopwave/song" + std::to_string(i) + ".mp3");
    logHook = engine::Log::AddHook([this](engine::LogLevel level, std::string_view message) {
      std::lock_guard lock(mutex);
      logged.push_back({level, std::string(message)});
    });
  }

  // A sound manager in a new app, with the test's catalogue and progress in its services.
  void StartApp(const engine::AppSettings& settings) {
    app.reset();
    app.emplace(settings);
    manager = &app->World().CreateObject("SoundManager").AddComponent<SoundManager>();
    manager->LoadSound();
    app->World().Services().Provide<SongAudioCatalogue>(catalogue);
    app->World().Services().Provide<MusicLoadProgress>(progress);
  }

  void TearDown() override {
    engine::Log::RemoveHook(logHook);
    SoundManager::fetchSettings = SongFetchSettings{};
    SoundManager::isMusicLoading = false;
    SoundManager::isMusicLoad_Sucess = false;
    app.reset();
  }

  void Serve(const std::string& name, const Bytes& bytes) {
    std::lock_guard lock(mutex);
    served[name] = bytes;
  }

  // Runs frames until the fetch ends (real time passes too, for the download and decode).
  void RunUntilLoaded() {
    for (int frame = 0; frame < 20000 && SoundManager::isMusicLoading; ++frame) {
      app->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_FALSE(SoundManager::isMusicLoading) << "the fetch never ended";
    // The cache is written on the settings store's disk thread: what it holds once written.
    engine::SettingsStore::Instance().WaitForBackground();
  }

  bool Logged(const std::string& start, std::optional<engine::LogLevel> level = std::nullopt) {
    std::lock_guard lock(mutex);
    for (const auto& [l, message] : logged) {
      if (message.starts_with(start) && (!level || l == *level)) return true;
    }
    return false;
  }

  bool LoggedContaining(const std::string& part, engine::LogLevel level) {
    std::lock_guard lock(mutex);
    for (const auto& [l, message] : logged) {
      if (l == level && message.find(part) != std::string::npos) return true;
    }
    return false;
  }

  fs::path Cached(int song) const { return app->DataDir() / ("song" + std::to_string(song) + ".mp3"); }
  bool Marker(int song) { return engine::SettingsStore::Instance().HasKey("song" + std::to_string(song) + ".mp3"); }
  bool Succeeded() const { return !SoundManager::isMusicLoading && SoundManager::isMusicLoad_Sucess; }

  testing_support::TempDir package;
  std::optional<testing_support::HeadlessApp> app;
  SoundManager* manager = nullptr;
  TestCatalogue catalogue;
  ProgressLog progress;
  std::mutex mutex;
  std::map<std::string, Bytes> served;
  std::atomic<int> hits = 0;
  std::vector<std::pair<engine::LogLevel, std::string>> logged;
  int logHook = 0;
  // Last, so it is stopped first: its handlers read the members above until it stops.
  testing_support::LocalHttpServer server;
};

// A song's start costs the main thread little: from the fetch to its first second of play no
// frame takes 2 ms, whether the song is downloaded and cached or read from the cache. The
// frames are timed by the App's frame hooks; the best of three tries stands, for a loaded
// machine. (Decoding and uploading a whole minute at once took about 7 ms.)
TEST_F(SongFetch, ASongStartsWithoutAFrameOf2Ms) {
  Serve("song5", Song(60));
  catalogue.current = 5;
  std::vector<double> frames;
  app->App().SetFrameObserver([&frames](double seconds) { frames.push_back(seconds); });
  // As the game does: inside a frame.
  const auto inFrame = [this](std::function<void()> step) {
    auto id = std::make_shared<int>(0);
    *id = app->App().AddHook(engine::FramePhase::AfterUpdate, [this, id, step] {
      step();
      app->App().RemoveHook(*id);
    });
    app->RunFrames(1);
  };
  const auto slowestFrameMs = [&](bool cached) {
    if (!cached) {
      fs::remove(Cached(5));
      engine::SettingsStore::Instance().DeleteKey("song5.mp3");
    }
    frames.clear();
    inFrame([this] { manager->LoadMusic(5); });
    RunUntilLoaded();
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(fs::exists(Cached(5)), true);
    inFrame([this] { manager->PlayMusic(false); });
    app->RunFrames(60);
    EXPECT_TRUE(manager->getChannel(0)->IsPlaying());
    return *std::max_element(frames.begin(), frames.end()) * 1000;
  };
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cached" : "downloaded");
    double best = 1e9;
    for (int attempt = 0; attempt < 3; ++attempt) best = std::min(best, slowestFrameMs(cached));
    EXPECT_LT(best, 2.0);
  }
}

TEST_F(SongFetch, FirstPlayDownloadsAndCachesTheSecondReadsTheCache) {
  Serve("song5", Song(12));
  catalogue.current = 5;
  manager->LoadMusic(5);
  EXPECT_TRUE(SoundManager::isMusicLoading);
  EXPECT_FALSE(SoundManager::isMusicLoad_Sucess);
  RunUntilLoaded();

  EXPECT_TRUE(Succeeded());
  EXPECT_EQ(hits, 1);
  ASSERT_NE(manager->loadedMp3, nullptr);
  EXPECT_NEAR(manager->loadedMp3->Length(), 12, 1e-6);
  EXPECT_EQ(ReadFile(Cached(5)), Song(12));
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("song5.mp3"), 1);
  EXPECT_TRUE(Logged("Load music:" + server.Url("/hoopwave/song5.mp3")));
  EXPECT_TRUE(Logged("path_write_to:"));
  EXPECT_TRUE(Logged("Result: Succced 12"));
  // Progress rises to 1 and rests there a second before the fetch ends.
  ASSERT_FALSE(progress.seen.empty());
  for (size_t i = 1; i < progress.seen.size(); ++i) EXPECT_GE(progress.seen[i].ratio, progress.seen[i - 1].ratio);
  EXPECT_EQ(progress.seen.back().ratio, 1.0f);
  const double heldFrom = progress.seen.back().time;
  EXPECT_GE(engine::Time::time() - heldFrom, 1.0 - 1e-9);

  // Second play: the cache, nothing downloaded and nothing written (the play is recorded in
  // the file's time alone).
  struct stat before {};
  ASSERT_EQ(stat(Cached(5).c_str(), &before), 0);
  {
    std::lock_guard lock(mutex);
    logged.clear();
  }
  manager->loadedMp3.reset();
  manager->LoadMusic(5);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(Logged("file Exists:" + Cached(5).string()));
  EXPECT_TRUE(Logged("Load music:file://"));
  EXPECT_FALSE(Logged("path_write_to:"));
  struct stat after {};
  ASSERT_EQ(stat(Cached(5).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadFile(Cached(5)), Song(12));
  ASSERT_NE(manager->loadedMp3, nullptr);
  EXPECT_NEAR(manager->loadedMp3->Length(), 12, 1e-6);
}

TEST_F(SongFetch, TheCacheWorksInAFolderWithSpacesAndSigns) {
  const fs::path odd = package / "my cache #1 100%";
  engine::AppSettings settings;
  settings.assetsDir = package.Path();
  settings.dataDir = odd;
  StartApp(settings);
  Serve("song5", Song(12));
  for (int play = 0; play < 2; ++play) {
    manager->LoadMusic(5);
    RunUntilLoaded();
    EXPECT_TRUE(Succeeded());
  }
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(Logged("Load music:file://" + package.Path().string() + "/my%20cache%20%231%20100%25/song5.mp3"));
  EXPECT_EQ(ReadFile(odd / "song5.mp3"), Song(12));
}

TEST_F(SongFetch, TheRunsFirstThreeSongsComeFromThePackageAndAreCached) {
  WriteFile(package / "song1.mp3", Song(12));
  catalogue.current = 1;
  manager->LoadMusic(1);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_EQ(hits, 0);
  EXPECT_TRUE(Logged("Load music:file://" + (package / "song1.mp3").string()));
  EXPECT_EQ(ReadFile(Cached(1)), Song(12));
  EXPECT_TRUE(Marker(1));

  // Song 3 is not a package song: the server.
  Serve("song3", Song(12));
  catalogue.current = 3;
  WriteFile(package / "song3.mp3", Song(12));
  manager->LoadMusic(3);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_EQ(hits, 1);
}

TEST_F(SongFetch, MenuMusicAtStartComesFromTheServerAndFadesIn) {
  // No run has started yet (-1): song 1 comes from the server even though it is packaged.
  WriteFile(package / "song1.mp3", Song(12));
  Serve("song1", Song(12));
  manager->LoadMusicAndPlay(1, true);
  EXPECT_TRUE(Logged("LoadMusicAndPlay:1"));
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(progress.seen.empty());  // the menu shows no progress
  engine::AudioSource& channel = *manager->getChannel(0);
  EXPECT_TRUE(channel.IsPlaying());
  EXPECT_TRUE(channel.Loop());
  EXPECT_LT(channel.Volume(), 0.1f);
  app->RunFrames(61);
  EXPECT_FLOAT_EQ(channel.Volume(), 1);
  // It neither checks the length nor writes the cache.
  EXPECT_FALSE(fs::exists(Cached(1)));
  EXPECT_FALSE(Marker(1));
}

TEST_F(SongFetch, MenuMusicLooksAtTheFileAndTheRunAtTheMarker) {
  WriteFile(Cached(4), Song(12));  // a file without its marker
  Serve("song4", Song(12));
  manager->LoadMusicAndPlay(4, true);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_TRUE(Logged(" file Exists:" + Cached(4).string()));
  EXPECT_EQ(hits, 0);

  catalogue.current = 4;
  manager->LoadMusic(4);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_EQ(hits, 1);  // no marker: fetched, and now marked
  EXPECT_TRUE(Marker(4));
}

TEST_F(SongFetch, FailedFetchesCacheNothing) {
  struct Case {
    const char* what;
    std::string url;
    std::function<void()> prepare;
    const char* why;  // in the warning that ends the fetch
  };
  const Bytes page = {'<', 'h', 't', 'm', 'l', '>', 'n', 'o', 'p', 'e', '<', '/', 'h', 't', 'm', 'l', '>'};
  const std::vector<Case> cases = {
      {"404", server.Url("/hoopwave/song6.mp3"), [] {}, "HTTP 404"},
      {"refused connection", "http://127.0.0.1:1/hoopwave/song6.mp3", [] {}, "onnect"},
      {"garbage body", server.Url("/hoopwave/song6.mp3"), [&] { Serve("song6", page); }, "no MPEG audio"},
      {"8-second song", server.Url("/hoopwave/song6.mp3"), [&] { Serve("song6", Song(8)); }, "too short"},
      {"truncated body", server.Url("/truncated.mp3"), [] {}, "remaining"},
      {"stalled body", server.Url("/stalled.mp3"), [] { SoundManager::fetchSettings.stallSeconds = 1; }, "No data for 1 s"},
      {"trickling body", server.Url("/trickle.mp3"), [] { SoundManager::fetchSettings.stallSeconds = 1; }, "Slower than"},
      {"steady body past the deadline", server.Url("/trickle.mp3"),
       [] {
         SoundManager::fetchSettings.minBytesPerSecond = 1;
         SoundManager::fetchSettings.deadlineSeconds = 1;
       },
       "Not finished after 1 s"},
      {"over the size bound", server.Url("/hoopwave/song6.mp3"),
       [&] {
         Serve("song6", Song(12));
         SoundManager::fetchSettings.maxBytes = 20000;
       },
       "larger than 20000"},
  };
  catalogue.current = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(mutex);
      served.clear();
      logged.clear();
    }
    SoundManager::fetchSettings = SongFetchSettings{};
    // Each case serves other bytes at the same address; a clip still held would be reused.
    manager->loadedMp3.reset();
    c.prepare();
    catalogue.links[6] = c.url;
    manager->LoadMusic(6);
    RunUntilLoaded();
    EXPECT_FALSE(SoundManager::isMusicLoad_Sucess);
    EXPECT_TRUE(LoggedContaining(c.why, engine::LogLevel::Warning));
    EXPECT_FALSE(fs::exists(Cached(6)));
    EXPECT_FALSE(Marker(6));
  }
}

// The waiting overlay rests at 100 % before a song starts, never before the notice that the
// song could not be fetched.
TEST_F(SongFetch, AFailedRequestEndsTheFetchWithoutTheHold) {
  SoundManager::fetchSettings.holdSeconds = 30;
  catalogue.current = 6;
  for (const std::string& url : {std::string("http://127.0.0.1:1/hoopwave/song6.mp3"), server.Url("/hoopwave/song6.mp3")}) {
    SCOPED_TRACE(url);
    catalogue.links[6] = url;
    const double start = engine::Time::time();
    manager->LoadMusic(6);
    RunUntilLoaded();
    EXPECT_FALSE(SoundManager::isMusicLoad_Sucess);
    EXPECT_LT(engine::Time::time() - start, SoundManager::fetchSettings.holdSeconds) << "the failure waited for the hold";
  }
}

// Files larger than `bytes` cannot be written while it lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(SongFetch, AFailedCacheWriteStillStartsTheRun) {
  for (const int song : {6, 7}) {
    SCOPED_TRACE(song == 6 ? "full disk" : "a folder in the way");
    Serve("song" + std::to_string(song), Song(12));
    catalogue.current = song;
    std::optional<FileSizeLimit> full;
    if (song == 6) {
      full.emplace(Song(12).size() / 2);
    } else {
      fs::create_directory(Cached(song));
    }
    manager->loadedMp3.reset();
    manager->LoadMusic(song);
    RunUntilLoaded();
    full.reset();
    EXPECT_TRUE(Succeeded());
    ASSERT_NE(manager->loadedMp3, nullptr);
    EXPECT_TRUE(Logged("Song cache: could not write song" + std::to_string(song) + ".mp3", engine::LogLevel::Error));
    EXPECT_FALSE(Marker(song));
    EXPECT_EQ(fs::is_directory(Cached(song)), song == 7);
    EXPECT_EQ(fs::exists(Cached(song)), song == 7);
  }
  for (const auto& entry : fs::directory_iterator(app->DataDir().Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(SongFetch, TheCacheKeepsToItsLimitByRemovingTheSongsPlayedLeastRecently) {
  for (int song : {1, 2, 3}) Serve("song" + std::to_string(song), Song(12));
  // Room for two songs: a third one pushes out the song played longest ago.
  engine::SettingsStore::Instance().SetInt("songCacheMiB", 1);
  SoundManager::ReadFetchSettings();
  ASSERT_EQ(SoundManager::fetchSettings.cache.maxBytes, 1u << 20);
  SoundManager::fetchSettings.cache.maxBytes = 2 * Song(12).size() + 100;
  const auto play = [&](int song) {
    catalogue.current = song + 10;  // never a package song
    manager->LoadMusic(song);
    RunUntilLoaded();
    EXPECT_TRUE(Succeeded()) << song;
  };
  play(1);
  play(2);
  play(1);  // from the cache: song 2 is now the one played least recently
  EXPECT_EQ(hits, 2);
  play(3);
  EXPECT_TRUE(fs::exists(Cached(1)) && Marker(1));
  EXPECT_FALSE(fs::exists(Cached(2)) || Marker(2));
  EXPECT_TRUE(fs::exists(Cached(3)) && Marker(3));
  EXPECT_TRUE(Logged("Song cache: removed song2.mp3"));
}

TEST_F(SongFetch, ASongIsNotCachedWhenTheDiskWouldKeepLessThanItsReserve) {
  Serve("song5", Song(12));
  catalogue.current = 5;
  // A reserve as large as the disk: any song would eat into it.
  SoundManager::fetchSettings.cache.reserveBytes = fs::space(app->DataDir().Path()).capacity;
  manager->LoadMusic(5);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded()) << "the run starts with the song all the same";
  EXPECT_FALSE(fs::exists(Cached(5)));
  EXPECT_FALSE(Marker(5));
  EXPECT_TRUE(LoggedContaining("no room for song5.mp3", engine::LogLevel::Warning));
}

TEST_F(SongFetch, AMarkerWithoutItsFileFetchesTheSongAgain) {
  engine::SettingsStore::Instance().SetInt("song5.mp3", 1);
  Serve("song5", Song(12));
  catalogue.current = 5;
  manager->LoadMusic(5);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_TRUE(Logged("Song cache: song5.mp3 cannot be used", engine::LogLevel::Warning));
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(ReadFile(Cached(5)), Song(12));
  EXPECT_TRUE(Marker(5));
}

TEST_F(SongFetch, ACachedFileThatNoLongerDecodesIsKeptAsideAndFetchedAgain) {
  WriteFile(Cached(1), Bytes(5000, 0x55));
  engine::SettingsStore::Instance().SetInt("song1.mp3", 1);
  WriteFile(package / "song1.mp3", Song(12));
  catalogue.current = 1;
  manager->LoadMusic(1);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  EXPECT_EQ(hits, 0);  // the package served it
  EXPECT_EQ(ReadFile(Cached(1)), Song(12));
  EXPECT_TRUE(Marker(1));
  int keptAside = 0;
  for (const auto& entry : fs::directory_iterator(app->DataDir().Path())) {
    if (entry.path().filename().string().starts_with("song1.mp3.corrupt-")) ++keptAside;
  }
  EXPECT_EQ(keptAside, 1);
}

TEST_F(SongFetch, AudioShorterThanTheBeatMapIsNeitherPlayedNorCached) {
  Serve("song5", Song(12));
  catalogue.current = 5;
  catalogue.minimum[5] = 20;
  manager->LoadMusic(5);
  RunUntilLoaded();
  EXPECT_FALSE(SoundManager::isMusicLoad_Sucess);
  EXPECT_TRUE(LoggedContaining("too short for its beat map", engine::LogLevel::Warning));
  EXPECT_FALSE(fs::exists(Cached(5)));
  EXPECT_FALSE(Marker(5));
}

TEST_F(SongFetch, ACopyTooShortForTheRunIsSetAsideAndTheNextSourceServes) {
  struct Case {
    const char* what;
    int song;
    double cached;   // seconds of the cached copy (0: none)
    double package;  // seconds of the packaged copy (0: none)
    double minimum;  // what the beat map needs
    int hits;        // downloads expected
  };
  const Case cases[] = {
      {"cached copy of 8 s", 5, 8, 0, 0, 1},
      {"cached copy cut short of its beat map", 6, 11, 0, 13, 1},
      {"packaged copy short of its beat map", 1, 0, 11, 13, 1},
      {"short cached copy, good packaged one", 2, 9, 14, 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hits = 0;
    Serve("song" + std::to_string(c.song), Song(14));
    if (c.cached > 0) {
      WriteFile(Cached(c.song), Song(c.cached));
      engine::SettingsStore::Instance().SetInt("song" + std::to_string(c.song) + ".mp3", 1);
    }
    if (c.package > 0) WriteFile(package / ("song" + std::to_string(c.song) + ".mp3"), Song(c.package));
    catalogue.current = c.song;
    catalogue.minimum[c.song] = c.minimum;
    manager->loadedMp3.reset();
    manager->LoadMusic(c.song);
    RunUntilLoaded();
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(hits, c.hits);
    ASSERT_NE(manager->loadedMp3, nullptr);
    EXPECT_NEAR(manager->loadedMp3->Length(), 14, 1e-6);
    EXPECT_EQ(ReadFile(Cached(c.song)), Song(14));
    EXPECT_TRUE(Marker(c.song));
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(app->DataDir().Path())) {
      if (entry.path().filename().string().starts_with("song" + std::to_string(c.song) + ".mp3.corrupt-")) ++keptAside;
    }
    EXPECT_EQ(keptAside, c.cached > 0 ? 1 : 0);
  }
}

TEST_F(SongFetch, AnUnknownSongFailsAtOnce) {
  app->World().Services().Withdraw<SongAudioCatalogue>(&catalogue);  // no catalogue: no song is known
  manager->LoadMusic(3);
  RunUntilLoaded();
  EXPECT_FALSE(SoundManager::isMusicLoad_Sucess);
  manager->LoadMusicAndPlay(3, true);
  RunUntilLoaded();
  EXPECT_FALSE(SoundManager::isMusicLoad_Sucess);
  EXPECT_FALSE(manager->getChannel(0)->IsPlaying());
}

TEST_F(SongFetch, MenuMusicArrivingAfterARunsSongDoesNotReplaceIt) {
  // The menu song is slow to arrive; the run's song comes from the package at once.
  server.Routes().Get("/slow/song2.mp3", [this](const httplib::Request&, httplib::Response& response) {
    for (int i = 0; i < 300 && !server.Stopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Bytes& song = Song(12);
    response.set_content(std::string(song.begin(), song.end()), "audio/mpeg");
  });
  catalogue.links[2] = server.Url("/slow/song2.mp3");
  manager->LoadMusicAndPlay(2, true);
  WriteFile(package / "song0.mp3", Song(11));
  catalogue.current = 0;
  manager->LoadMusic(0);
  RunUntilLoaded();
  EXPECT_TRUE(Succeeded());
  // Let the menu song arrive too.
  for (int frame = 0; frame < 3000 && !Logged("LoadMusicAndPlay: song 2 arrived"); ++frame) {
    app->RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  EXPECT_TRUE(Logged("LoadMusicAndPlay: song 2 arrived"));
  ASSERT_NE(manager->loadedMp3, nullptr);
  EXPECT_NEAR(manager->loadedMp3->Length(), 11, 1e-6);
  EXPECT_FALSE(manager->getChannel(0)->IsPlaying());
  EXPECT_TRUE(Succeeded());
}

TEST_F(SongFetch, ASoundManagerSwitchedOffMidFetchClearsTheLoadingFlag) {
  Serve("song5", Song(12));
  manager->LoadMusic(5);
  manager->GetGameObject().SetActive(false);
  EXPECT_FALSE(SoundManager::isMusicLoading);
  EXPECT_FALSE(SoundManager::isMusicLoad_Sucess);
}

}  // namespace
