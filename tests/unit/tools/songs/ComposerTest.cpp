#include <gtest/gtest.h>

#include "SongFixtures.h"
#include "tools/songs/Composer.h"
#include "tools/songs/MidiWriter.h"
#include "tools/songs/Style.h"

namespace {

std::vector<uint8_t> ComposeBytes(const songs::SongDescription& song) {
  std::string error;
  auto a = songs::Composer::Compose(song, error);
  EXPECT_TRUE(a) << error;
  return a ? songs::WriteArrangementMidi(*a, song.title) : std::vector<uint8_t>{};
}

TEST(Composer, SameDescriptionGivesSameBytesAndSeedChangesThem) {
  auto song = songs_test::ShortSong("funk", 5);
  auto first = ComposeBytes(song);
  EXPECT_EQ(first, ComposeBytes(song));
  EXPECT_NE(first, ComposeBytes(songs_test::ShortSong("funk", 6)));
}

TEST(Composer, EveryCatalogueSongComposesWithinItsBounds) {
  songs::SongSet set = songs::LoadSongSet(NETSWISH_SONGS_DIR);
  ASSERT_TRUE(set.error.empty()) << set.error;
  ASSERT_EQ(set.songs.size(), 46u);
  std::set<std::string> styles;
  for (const auto& song : set.songs) {
    SCOPED_TRACE(song.stem);
    styles.insert(song.style);
    EXPECT_GE(song.bpm, 85);
    EXPECT_LE(song.bpm, 175);
    std::string error;
    auto a = songs::Composer::Compose(song, error);
    ASSERT_TRUE(a) << error;
    double seconds = a->TickToSeconds(a->EndTick()) + 2.5;
    EXPECT_GE(seconds, 70);
    EXPECT_LE(seconds, 150);
    std::set<songs::PartRole> roles;
    for (const auto& part : a->parts) {
      if (!part.notes.empty()) roles.insert(part.role);
      EXPECT_EQ(part.role == songs::PartRole::Drums, part.channel == songs::kDrumChannel) << part.name;
      for (const auto& n : part.notes) ASSERT_LE(n.tick + n.length, a->EndTick() + songs::kTicksPerBar) << part.name;
    }
    for (auto role : {songs::PartRole::Drums, songs::PartRole::Bass, songs::PartRole::Lead}) EXPECT_TRUE(roles.count(role));
    // Sections in order, covering every bar, with at least one chorus.
    int bar = 0;
    bool chorus = false;
    for (const auto& s : a->sections) {
      EXPECT_EQ(s.firstBar, bar);
      bar += s.bars;
      chorus = chorus || s.kind == songs::SectionKind::Chorus;
    }
    EXPECT_EQ(bar, a->bars);
    EXPECT_TRUE(chorus);
  }
  EXPECT_GE(styles.size(), 8u);
}

TEST(Composer, ChorusIsBusierThanIntro) {
  std::string error;
  auto a = songs::Composer::Compose(*songs::ParseSongDescription(songs_test::ShortSongJson("s", "house")).song, error);
  ASSERT_TRUE(a);
  auto notesIn = [&](songs::SectionKind kind) {
    for (const auto& s : a->sections) {
      if (s.kind != kind) continue;
      uint32_t from = s.firstBar * songs::kTicksPerBar, to = (s.firstBar + s.bars) * songs::kTicksPerBar;
      double count = 0;
      for (const auto& p : a->parts)
        for (const auto& n : p.notes) count += n.tick >= from && n.tick < to;
      return count / s.bars;
    }
    return 0.0;
  };
  EXPECT_GT(notesIn(songs::SectionKind::Chorus), 1.5 * notesIn(songs::SectionKind::Intro));
}

TEST(SongDescription, RejectsBrokenDescriptions) {
  const std::string good = songs_test::ShortSongJson("ok");
  ASSERT_TRUE(songs::ParseSongDescription(good).song);
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::vector<std::string> broken{
      "not json",
      with("\"stem\": \"ok\"", "\"stem\": \"../etc\""),
      with("\"title\": \"Test Song\"", "\"title\": \"Bad_Title\""),
      with("\"key\": \"C major\"", "\"key\": \"H major\""),
      with("\"bpm\": 120", "\"bpm\": 20"),
      with("\"bpm\": 120", "\"bpm\": \"fast\""),
      with("\"lockBy\": 0, ", ""),
  };
  for (const auto& text : broken) {
    auto r = songs::ParseSongDescription(text);
    EXPECT_FALSE(r.song) << text;
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_FALSE(songs::ParseSongDescription(with("\"style\": \"pop\"", "\"style\": \"polka\"")).song == std::nullopt);
  std::string error;
  EXPECT_FALSE(songs::Composer::Compose(*songs::ParseSongDescription(with("\"style\": \"pop\"", "\"style\": \"polka\"")).song, error));
  EXPECT_NE(error.find("polka"), std::string::npos);
}

}  // namespace
