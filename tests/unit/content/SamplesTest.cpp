/*
 * Runs the song loader against real files in a temporary directory: a MIDI file is built in
 * memory, encrypted by the content tool, then fetched and decoded while the test steps frames. The
 * outcome is read from the static flags of Samples, the note list in res and the error lines
 * caught by a log hook. Loads finish only as frames run, so tests wait through LoadAndWait, except
 * where they check what holds straight after a call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/loading/ContentLocation.h"
#include "content/loading/SampleReadContents.h"
#include "content/loading/Samples.h"
#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "engine/storage/DataFiles.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/unit/content/MidiBytes.h"

namespace {
using namespace content_test;

// At 500000 microseconds per 480 ticks, note 72 starts at tick 480 (0.5 s) and lasts 120 ticks
// (0.125 s); note 74 starts at tick 600 and lasts 960 ticks (1 s).
const Bytes kSong = File({Cat({Tempo(0, 500000), EndOfTrack()}),
                          Cat({On(480, 72), Off(120, 72), On(0, 74), Off(960, 74), On(0, 60), Off(10, 60)})});
const Bytes kOtherSong = File({EndOfTrack(), Cat({On(960, 76), Off(10, 76)})});

// The app is declared after the directory, so it is destroyed first, while its assets still exist.
// The loader belongs to the app's world; the fixture only points at it.
struct SamplesLoad : ::testing::Test {
  testing_support::TempDir assets;
  std::unique_ptr<testing_support::HeadlessApp> app;
  Samples* samples = nullptr;
  std::vector<std::string> errors;
  int hook = 0;

  void SetUp() override {
    // These flags are static and would otherwise carry over from the test before.
    Samples::isLoading = false;
    Samples::isSucess = false;
    engine::AppSettings settings;
    settings.assetsDir = assets.Path();
    app = std::make_unique<testing_support::HeadlessApp>(settings);
    samples = &app->World().CreateObject("Samples").AddComponent<Samples>();
    hook = engine::Log::AddHook([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  // The hook captures the fixture, so it must be gone before the fixture is.
  void TearDown() override { engine::Log::RemoveHook(hook); }

  // Encrypts `midi` with the content tool into <assets>/<stem>.bin.
  void Ship(const std::string& stem, const Bytes& midi) const {
    // A failed ASSERT here leaves only this helper; the calling test goes on with the failure
    // recorded.
    const auto source = assets / (stem + ".mid");
    ASSERT_TRUE(engine::WriteFileAtomic(source, midi));
    const std::string command = std::string("'") + NETSWISH_CONTENT_TOOL + "' encrypt '" + source.string() + "' '" +
                                Orbrook::Content::ContentPath(stem).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Put(const std::string& name, const Bytes& bytes) const { ASSERT_TRUE(engine::WriteFileAtomic(assets / name, bytes)); }

  // Loads and runs frames until the load has ended (the fetch runs on the network thread).
  bool LoadAndWait(const std::string& stem) {
    // Cleared so that errors.back() in a caller belongs to this load and not an earlier one.
    errors.clear();
    samples->Load(stem);
    EXPECT_FALSE(Samples::isSucess);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Samples::isLoading && std::chrono::steady_clock::now() < deadline) {
      app->RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(Samples::isLoading);
    return Samples::isSucess;
  }
};

// LoadAndWait starts a second load before any frame has run for the first; the song must still
// arrive with exactly its two notes.
TEST_F(SamplesLoad, LoadsASongEncryptedByTheContentTool) {
  Ship("song", kSong);
  samples->Load("song");
  EXPECT_TRUE(Samples::isLoading);
  EXPECT_FALSE(Samples::isSucess);
  ASSERT_TRUE(LoadAndWait("song"));
  ASSERT_EQ(samples->res.size(), 2u);  // note 60 belongs to SuperEasy
  EXPECT_EQ(samples->res[0].nodeID, 72);
  EXPECT_FLOAT_EQ(samples->res[0].timeAppear, 0.5f);
  EXPECT_EQ(samples->res[0].type, Orbrook::Data::NoteDataType::Multi);
  EXPECT_EQ(samples->res[1].nodeID, 74);
  EXPECT_FLOAT_EQ(samples->res[1].duration, 1.0f);
  EXPECT_EQ(Samples::Instance(), samples);
}

// The stems cover no file, filler bytes of two lengths, an unencrypted MIDI file, a file with a
// single track and a note-off with nothing to close. The good load at the end must replace the old
// list, not add to it.
TEST_F(SamplesLoad, FailedLoadsKeepThePreviousNotes) {
  Ship("song", kSong);
  ASSERT_TRUE(LoadAndWait("song"));
  const auto previous = samples->res;

  Put("garbage.bin", Bytes(64, 0x42));
  Put("not-blocks.bin", Bytes(10, 0x42));
  ASSERT_TRUE(engine::WriteFileAtomic(assets / "plain.bin", kSong));
  Ship("one-track", File({Cat({On(0, 72), Off(10, 72)})}));
  Ship("unpaired", File({EndOfTrack(), Off(10, 72)}));
  for (const char* stem : {"missing", "garbage", "not-blocks", "plain", "one-track", "unpaired"}) {
    EXPECT_FALSE(LoadAndWait(stem)) << stem;
    EXPECT_FALSE(Samples::isSucess);
    EXPECT_EQ(samples->res, previous) << stem;
    ASSERT_FALSE(errors.empty()) << stem;
    EXPECT_EQ(errors.back().rfind("Error", 0), 0u) << errors.back();
  }
  Ship("other", kOtherSong);
  ASSERT_TRUE(LoadAndWait("other"));
  ASSERT_EQ(samples->res.size(), 1u);
  EXPECT_EQ(samples->res[0].nodeID, 76);
}

// Having no notes for the difficulty counts as success with an empty list, unlike a file that
// cannot be read.
TEST_F(SamplesLoad, SongWithoutEasyNotesLoadsEmpty) {
  Ship("quiet", File({EndOfTrack(), Cat({On(0, 60), Off(10, 60), On(0, 96), Off(10, 96)})}));
  EXPECT_TRUE(LoadAndWait("quiet"));
  EXPECT_TRUE(samples->res.empty());
}

TEST_F(SamplesLoad, EmptyContentReportsTheEmptyFile) {
  samples->LoadContent({});
  EXPECT_FALSE(Samples::isSucess);
  EXPECT_FALSE(Samples::isLoading);
  ASSERT_FALSE(errors.empty());
}

// No frame is run here: Load itself must leave both flags down, or a caller waiting on isLoading
// would never finish.
TEST_F(SamplesLoad, AnInactiveLoaderFailsAtOnce) {
  samples->GetGameObject().SetActive(false);
  samples->Load("song");
  EXPECT_FALSE(Samples::isLoading);
  EXPECT_FALSE(Samples::isSucess);
}

TEST_F(SamplesLoad, DiagnosticPrintsTheAdvancedNotes) {
  Ship("Content_Sample", File({EndOfTrack(), Cat({On(480, 98), Off(10, 98), On(0, 72), Off(10, 72)})}));
  std::vector<std::string> warnings;
  const int id = engine::Log::AddHook([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  samples->GetGameObject().AddComponent<SampleReadContents>().Load();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Other warnings may come first, so the wait goes on until the latest one starts with the
  // table's heading.
  while ((warnings.empty() || warnings.back().rfind("ID", 0) != 0) && std::chrono::steady_clock::now() < deadline) {
    app->RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Removed before the assertions, since a failed ASSERT returns at once and the hook refers to a
  // local vector.
  engine::Log::RemoveHook(id);
  ASSERT_FALSE(warnings.empty());
  // Note 98 gives index 98 % 12 = 2 and, at the default tempo, tick 480 is 0.5 s. Note 72 must not
  // appear.
  EXPECT_EQ(warnings.back(), "ID\tIndex\t TimeAppear:\n0\t2\t0.5");
}

// An empty name, a missing file and a directory all give no value; a real file gives its bytes
// unchanged.
TEST(SamplesLoadFile, GivesNothingForMissingFiles) {
  testing_support::TempDir dir;
  EXPECT_FALSE(Samples::LoadFile(""));
  EXPECT_FALSE(Samples::LoadFile((dir / "none.bin").string()));
  EXPECT_FALSE(Samples::LoadFile(dir.Path().string()));
  ASSERT_TRUE(engine::WriteFileAtomic(dir / "a.bin", Bytes{1, 2}));
  EXPECT_EQ(Samples::LoadFile((dir / "a.bin").string()), (Bytes{1, 2}));
}

TEST(ContentLocation, EscapesFileUrls) {
  EXPECT_EQ(engine::FileUrl("/a b/c#1%.bin"), "file:///a%20b/c%231%25.bin");
}

}  // namespace
