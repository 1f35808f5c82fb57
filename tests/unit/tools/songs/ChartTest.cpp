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
  songs::ChartSettings settings;
  songs::Chart chart;  // from every candidate, as if all were heard
};

std::vector<ComposedSong> Catalogue() {
  std::vector<ComposedSong> out;
  songs::SongSet set = songs::LoadSongSet(NETSWISH_SONGS_DIR);
  EXPECT_TRUE(set.error.empty()) << set.error;
  for (auto& s : set.songs) {
    std::string error;
    auto a = songs::Composer::Compose(s, error);
    EXPECT_TRUE(a) << error;
    const songs::ChartSettings settings{.gentleStart = s.index == 0};
    if (a) out.push_back({s, *a, settings, songs::Charter::Make(*a, settings)});
  }
  return out;
}

// The rules every band keeps, read back through the game's own decryption and note generation:
// notes in the band's lanes, none before the balls' travel time, none closer than the band's
// smallest gap, the first by 6 s, no gap over 4 s after it, and each band 10% fuller than the
// one below.
void ExpectPlayable(std::span<const uint8_t> content, const songs::ChartSettings& settings) {
  size_t below = 0;
  for (int d = 0; d < songs::kDifficultyCount; ++d) {
    SCOPED_TRACE(songs::kDifficultyNames[static_cast<size_t>(d)]);
    const auto notes = GameNotes(content, static_cast<Difficulty>(d));
    ASSERT_FALSE(notes.empty());
    EXPECT_GE(notes.size() * 10, below * 11);
    below = notes.size();
    EXPECT_LE(notes.front().timeAppear, songs::kLatestFirstNoteSeconds);
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_GE(notes[i].nodeID, songs::kBandLow[static_cast<size_t>(d)]);
      EXPECT_LE(notes[i].nodeID, songs::kBandHigh[static_cast<size_t>(d)]);
      EXPECT_GE(notes[i].timeAppear, songs::kTravelSeconds);
      if (i == 0) continue;
      const float gap = notes[i].timeAppear - notes[i - 1].timeAppear;
      EXPECT_GE(gap, songs::Charter::MinGapAt(d, notes[i - 1].timeAppear, settings) - 1e-6) << "at " << notes[i].timeAppear;
      EXPECT_LE(gap, songs::kLongestGapSeconds) << "at " << notes[i].timeAppear;
    }
  }
}

TEST(Chart, EverySongsChartKeepsTheRulesThroughTheGamesReader) {
  auto encrypt = songs::GameContentEncryptor();
  for (const auto& song : Catalogue()) {
    SCOPED_TRACE(song.description.stem);
    EXPECT_EQ(songs::Charter::CheckRules(song.chart, song.arrangement, song.settings), std::vector<std::string>{});
    auto content = encrypt(songs::Charter::WriteMidi(song.chart, song.arrangement, song.description.title), nullptr);
    ASSERT_TRUE(content);
    ExpectPlayable(*content, song.settings);
    const auto easy = GameNotes(*content, Difficulty::Easy);
    ASSERT_EQ(easy.size(), song.chart.bands[songs::kEasy].size());
    for (size_t i = 0; i < easy.size(); ++i)
      EXPECT_EQ(easy[i].timeAppear, songs::GameSeconds(song.chart.bands[songs::kEasy][i].tick, song.arrangement.microsPerQuarter));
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

// The charter follows only what is heard: with the lead's notes deaf, no Easy note falls on a
// lead note that nothing else plays, and every band still keeps its rules from the drums,
// bass and chords.
TEST(Chart, ChartsOnlyTheCandidatesThatAreHeard) {
  std::string error;
  songs::SongSet set = songs::LoadSongSet(NETSWISH_SONGS_DIR);
  const songs::SongDescription& song = set.songs.at(5);
  auto a = songs::Composer::Compose(song, error);
  ASSERT_TRUE(a) << error;
  std::set<uint32_t> leadOnly, others;
  for (const auto& c : songs::Charter::Candidates(*a)) (c.weight >= 3.0 ? leadOnly : others).insert(c.tick);
  for (uint32_t t : others) leadOnly.erase(t);
  ASSERT_FALSE(leadOnly.empty());
  const songs::Chart chart = songs::Charter::Make(*a, {}, [](const songs::ChartCandidate& c) { return c.weight < 3.0; });
  EXPECT_EQ(songs::Charter::CheckRules(chart, *a), std::vector<std::string>{});
  for (const auto& band : chart.bands)
    for (const auto& n : band) EXPECT_FALSE(leadOnly.count(n.tick)) << "a deaf lead note charted at tick " << n.tick;
}

// The first launch's song teaches: its first 20 s keep 0.8 s between balls, and the density
// rises gently after, with no burst in its first 40 s (five balls in 1.6 s after 8.5 s of
// none was once the way it began).
TEST(Chart, TheFirstSongStartsGently) {
  const fs::path assets = NETSWISH_ASSETS_DIR;
  std::vector<uint8_t> content;
  ASSERT_TRUE(songs::ReadWholeFile(assets / (std::string(songs_catalogue::kSongFileList[0]) + ".bin"), content));
  for (Difficulty d : {Difficulty::SuperEasy, Difficulty::Easy}) {
    const auto notes = GameNotes(content, d);
    ASSERT_GT(notes.size(), 20u);
    EXPECT_LE(notes.front().timeAppear, songs::kLatestFirstNoteSeconds);
    for (size_t i = 1; i < notes.size() && notes[i - 1].timeAppear < songs::kGentleUntilSeconds; ++i)
      EXPECT_GE(notes[i].timeAppear - notes[i - 1].timeAppear, songs::kGentleGapSeconds - 1e-6) << "at " << notes[i].timeAppear;
    for (size_t i = 0; i + 4 < notes.size() && notes[i].timeAppear < 40; ++i)
      EXPECT_GT(notes[i + 4].timeAppear - notes[i].timeAppear, 1.6f) << "five balls from " << notes[i].timeAppear;
  }
}

// The content the build produced: every <stem>.bin keeps the rules through the game's reader
// and the first three songs' audio ships in the assets, every song's on the content server, its
// arrangement in the cache; the song-lock file lists the built-in locks.
TEST(BuiltContent, AssetsAndServerFolderHoldEverySong) {
  const fs::path assets = NETSWISH_ASSETS_DIR, server = NETSWISH_SERVER_DIR, cache = NETSWISH_CACHE_DIR;
  songs::SongSet set = songs::LoadSongSet(NETSWISH_SONGS_DIR);
  ASSERT_EQ(set.songs.size(), static_cast<size_t>(songs_catalogue::kSongCount));
  for (const auto& d : set.songs) {
    SCOPED_TRACE(d.stem);
    std::vector<uint8_t> content;
    ASSERT_TRUE(songs::ReadWholeFile(assets / (d.stem + ".bin"), content));
    ExpectPlayable(content, {.gentleStart = d.index == 0});
    EXPECT_TRUE(fs::is_regular_file(server / "hoopwave" / (d.serverName + ".mp3")));
    EXPECT_EQ(fs::is_regular_file(assets / (d.stem + ".mp3")), d.index < 3);
    std::vector<uint8_t> midi;
    ASSERT_TRUE(songs::ReadWholeFile(cache / (d.stem + ".mid"), midi));
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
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
