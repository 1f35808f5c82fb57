#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/data/NoteGeneration.h"
#include "songs/SongCatalogue.h"
#include "tools/songs/Charter.h"
#include "tools/songs/Composer.h"
#include "tools/songs/OutputFile.h"
#include "tools/songs/SongPipeline.h"

namespace {

using Orbrook::Data::Difficulty;
using Orbrook::Data::NoteData;
namespace fs = std::filesystem;

std::vector<NoteData> GameNotes(std::span<const uint8_t> content, Difficulty difficulty) {
  std::vector<NoteData> notes;
  std::string error = "no callback";
  try {
    Orbrook::Data::NoteGeneration::LoadFileContent(
        content, difficulty, [&](std::vector<NoteData> n) { notes = std::move(n), error.clear(); },
        [&](const std::string& e) { error = e; });
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "");
  return notes;
}

struct ComposedSong {
  songs::SongDescription description;
  songs::Arrangement arrangement;
  songs::Chart chart;
};

std::vector<ComposedSong> Catalogue() {
  std::vector<ComposedSong> out;
  songs::SongSet set = songs::LoadSongSet(NETSWISH_SONGS_DIR);
  EXPECT_TRUE(set.error.empty()) << set.error;
  for (auto& s : set.songs) {
    std::string error;
    auto a = songs::Composer::Compose(s, error);
    EXPECT_TRUE(a) << error;
    if (a) out.push_back({s, *a, songs::Charter::Make(*a)});
  }
  return out;
}

// Every song's chart, read back through the game's own decryption and note generation:
// each difficulty has notes, Easy gets exactly its band, no Easy note comes before the
// balls' travel time or closer than 0.25 s to the previous one, and the notes come out in
// start order with the times the charter meant.
TEST(Chart, EverySongsChartKeepsTheRulesThroughTheGamesReader) {
  auto encrypt = songs::GameContentEncryptor();
  for (const auto& song : Catalogue()) {
    SCOPED_TRACE(song.description.stem);
    EXPECT_EQ(songs::Charter::CheckRules(song.chart, song.arrangement), std::vector<std::string>{});
    auto content = encrypt(songs::Charter::WriteMidi(song.chart, song.arrangement, song.description.title), nullptr);
    ASSERT_TRUE(content);
    for (int d = 0; d < songs::kDifficultyCount; ++d) {
      auto notes = GameNotes(*content, static_cast<Difficulty>(d));
      const auto& band = song.chart.bands[static_cast<size_t>(d)];
      ASSERT_EQ(notes.size(), band.size()) << songs::kDifficultyNames[static_cast<size_t>(d)];
      EXPECT_FALSE(notes.empty());
      for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].timeAppear, songs::GameSeconds(band[i].tick, song.arrangement.microsPerQuarter));
        EXPECT_GE(notes[i].nodeID, songs::kBandLow[static_cast<size_t>(d)]);
        EXPECT_LE(notes[i].nodeID, songs::kBandHigh[static_cast<size_t>(d)]);
        if (d == songs::kEasy) {
          EXPECT_GE(notes[i].timeAppear, 1.54f);
          if (i > 0) {
            EXPECT_GE(notes[i].timeAppear - notes[i - 1].timeAppear, 0.25f) << "at " << notes[i].timeAppear;
          }
        }
      }
    }
  }
}

TEST(Chart, DensityFollowsTheSections) {
  for (const auto& song : Catalogue()) {
    SCOPED_TRACE(song.description.stem);
    std::map<int, std::pair<double, double>> byEnergy;  // notes, seconds
    for (const auto& s : song.arrangement.sections) {
      uint32_t from = s.firstBar * songs::kTicksPerBar, to = (s.firstBar + s.bars) * songs::kTicksPerBar;
      if (song.arrangement.TickToSeconds(from) < 2) continue;
      for (const auto& n : song.chart.bands[songs::kEasy]) byEnergy[s.energy].first += n.tick >= from && n.tick < to;
      byEnergy[s.energy].second += song.arrangement.TickToSeconds(to - from);
    }
    ASSERT_TRUE(byEnergy.count(3));
    double full = byEnergy[3].first / byEnergy[3].second;
    EXPECT_GT(full, 1.0);
    for (auto& [energy, figures] : byEnergy) EXPECT_LE(figures.first / figures.second, full + 1e-9) << "energy " << energy;
  }
}

// The content the build produced: every <stem>.bin is the current chart, as the game reads
// it; the first three songs' audio ships in the assets, every song's on the content server,
// and the song-lock file lists the built-in locks.
TEST(BuiltContent, AssetsAndServerFolderHoldEverySong) {
  const fs::path assets = NETSWISH_ASSETS_DIR, server = NETSWISH_SERVER_DIR;
  auto songs = Catalogue();
  ASSERT_EQ(songs.size(), static_cast<size_t>(songs_catalogue::kSongCount));
  for (const auto& song : songs) {
    const auto& d = song.description;
    SCOPED_TRACE(d.stem);
    std::vector<uint8_t> content;
    ASSERT_TRUE(songs::ReadWholeFile(assets / (d.stem + ".bin"), content));
    auto notes = GameNotes(content, Difficulty::Easy);
    ASSERT_EQ(notes.size(), song.chart.bands[songs::kEasy].size());
    for (size_t i = 0; i < notes.size(); ++i)
      EXPECT_EQ(notes[i].timeAppear, songs::GameSeconds(song.chart.bands[songs::kEasy][i].tick, song.arrangement.microsPerQuarter));
    EXPECT_TRUE(fs::is_regular_file(server / "hoopwave" / (d.serverName + ".mp3")));
    EXPECT_EQ(fs::is_regular_file(assets / (d.stem + ".mp3")), d.index < 3);
  }
  std::vector<uint8_t> sample;
  ASSERT_TRUE(songs::ReadWholeFile(assets / "Content_Sample.bin", sample));
  EXPECT_FALSE(GameNotes(sample, Difficulty::Advanced).empty());
  EXPECT_TRUE(fs::is_regular_file(assets / "sounds" / "btn_click.mp3"));

  std::ifstream in(server / "hoopwave" / "netswish.json");
  nlohmann::json locks = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(locks.is_array());
  ASSERT_EQ(locks.size(), static_cast<size_t>(songs_catalogue::kSongCount));
  for (size_t i = 0; i < locks.size(); ++i) {
    EXPECT_EQ(locks[i].at("pos").get<int>(), static_cast<int>(i));
    EXPECT_EQ(locks[i].at("lockby").get<int>(), songs_catalogue::kSongLockBy[i]);
    EXPECT_TRUE(locks[i].at("name").is_string());
  }
}

}  // namespace
