/*
 * Composes songs from their descriptions and checks the results as data: repeatability, structure,
 * variety and density, with no audio rendered. Two helpers feed the tests: one turns a single
 * description into MIDI bytes, the other composes the whole song directory and keeps each
 * description beside its arrangement, because the key, the style and the stem are needed to judge
 * the notes. The last two tests leave the catalogue aside and check the style tables and the
 * description parser that composing depends on.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SongFixtures.h"
#include "tools/songs/AudioRenderer.h"
#include "tools/songs/Composer.h"
#include "tools/songs/MidiWriter.h"
#include "tools/songs/Style.h"

namespace {

// A failed composition is recorded as a test failure here and yields an empty vector, so a caller
// comparing two results cannot pass unnoticed when both attempts fail.
std::vector<uint8_t> ComposeBytes(const songs::SongDescription& song) {
  std::string error;
  auto a = songs::Composer::Compose(song, error);
  EXPECT_TRUE(a) << error;
  return a ? songs::WriteArrangementMidi(*a, song.title) : std::vector<uint8_t>{};
}

struct CatalogueSong {
  songs::SongDescription description;
  songs::Arrangement arrangement;
};

// Songs that fail to compose are reported by stem and left out, so the result can be shorter than
// the set on disk. Callers that need the whole catalogue must check its size.
std::vector<CatalogueSong> ComposeCatalogue() {
  std::vector<CatalogueSong> out;
  songs::SongSet set = songs::LoadSongSet(NETSWISH_SONGS_DIR);
  EXPECT_TRUE(set.error.empty()) << set.error;
  for (const auto& s : set.songs) {
    std::string error;
    auto a = songs::Composer::Compose(s, error);
    EXPECT_TRUE(a) << s.stem << ": " << error;
    if (a) out.push_back({s, std::move(*a)});
  }
  return out;
}

TEST(Composer, SameDescriptionGivesSameBytesAndSeedChangesThem) {
  auto song = songs_test::ShortSong("funk", 5);
  auto first = ComposeBytes(song);
  EXPECT_EQ(first, ComposeBytes(song));
  EXPECT_NE(first, ComposeBytes(songs_test::ShortSong("funk", 6)));
}

// The expected count is fixed, so adding or removing a song in the directory means changing it
// here too.
TEST(Composer, EveryCatalogueSongComposesWithinItsBounds) {
  const auto catalogue = ComposeCatalogue();
  ASSERT_EQ(catalogue.size(), 46u);
  std::set<std::string> styles;
  for (const auto& [song, a] : catalogue) {
    SCOPED_TRACE(song.stem);
    styles.insert(song.style);
    EXPECT_GE(song.bpm, 85);
    EXPECT_LE(song.bpm, 175);
    double seconds = a.TickToSeconds(a.EndTick()) + 2.5;
    EXPECT_GE(seconds, 70);
    EXPECT_LE(seconds, 150);
    std::set<songs::PartRole> roles;
    std::set<uint8_t> channels;
    for (const auto& part : a.parts) {
      if (!part.notes.empty()) roles.insert(part.role);
      // The insert reports false when the channel is already taken, which is how two parts on one
      // channel are caught.
      EXPECT_TRUE(channels.insert(part.channel).second) << part.name << " shares a channel";
      // Comparing the two conditions checks both directions: drums must sit on the drum channel,
      // and no other part may use it.
      EXPECT_EQ(part.role == songs::PartRole::Drums, part.channel == songs::kDrumChannel) << part.name;
      // A note may ring on past the end of the song, but by one bar at most. The ASSERT leaves the
      // whole test at the first violation, so later songs are then not checked.
      for (const auto& n : part.notes) ASSERT_LE(n.tick + n.length, a.EndTick() + songs::kTicksPerBar) << part.name;
    }
    for (auto role : {songs::PartRole::Drums, songs::PartRole::Bass, songs::PartRole::Lead}) EXPECT_TRUE(roles.count(role));
    // Sections in order, covering every bar, with at least one chorus.
    int bar = 0;
    bool chorus = false;
    for (const auto& s : a.sections) {
      // The running total is where the next section has to start, so a gap and an overlap both
      // fail here. Sections of 4 and 8 bars, for instance, must start at bars 0 and 4, leaving the
      // total at 12.
      EXPECT_EQ(s.firstBar, bar);
      bar += s.bars;
      chorus = chorus || s.kind == songs::SectionKind::Chorus;
    }
    EXPECT_EQ(bar, a.bars);
    EXPECT_TRUE(chorus);
  }
  EXPECT_GE(styles.size(), 8u);
}

// A bar of one role as heard relative to the song's key: each note's place in the bar and
// its pitch class above the tonic (drums by their sound).
using BarPrint = std::set<std::pair<uint32_t, int>>;

// Parts that share a mix role are merged into one print per bar. Being a set, a print drops
// duplicates, so two notes an octave apart on the same tick count once; lengths are not compared.
std::vector<BarPrint> BarsOf(const CatalogueSong& song, songs::MixRole role) {
  const songs::Arrangement& a = song.arrangement;
  std::vector<BarPrint> bars(static_cast<size_t>(a.bars));
  for (const auto& part : a.parts) {
    if (songs::MixRoleOf(part.role) != role) continue;
    for (const auto& n : part.notes) {
      const size_t bar = n.tick / songs::kTicksPerBar;
      // Notes may start after the last bar; skipping them keeps the index inside the vector.
      if (bar >= bars.size()) continue;
      // Subtracting the tonic makes songs in different keys comparable: key 62 over tonic 2 and
      // key 60 over tonic 0 both give 0. Adding 12 before the second remainder keeps the result in
      // 0..11 when the difference is negative, as -2 becomes 10.
      const int sound = part.role == songs::PartRole::Drums ? n.key : ((n.key - song.description.key.tonic) % 12 + 12) % 12;
      bars[bar].insert({n.tick % songs::kTicksPerBar, sound});
    }
  }
  return bars;
}

// Songs of one style are songs of their own: of one song's bars of drums, of bass and of
// chords, under 30% appear anywhere in another song of its style.
TEST(Composer, SongsOfOneStyleShareFewBarsOfDrumsBassOrChords) {
  const auto catalogue = ComposeCatalogue();
  std::map<std::string, std::vector<const CatalogueSong*>> byStyle;
  // The map holds pointers into the catalogue, which therefore has to outlive it and must not be
  // resized.
  for (const auto& song : catalogue) byStyle[song.description.style].push_back(&song);
  for (songs::MixRole role : {songs::MixRole::Drums, songs::MixRole::Bass, songs::MixRole::Chords}) {
    for (const auto& [style, members] : byStyle) {
      for (const CatalogueSong* a : members) {
        // Both orders of a pair are tested, since the share is taken of the first song's bars and
        // the two songs may differ in length.
        for (const CatalogueSong* b : members) {
          if (a == b) continue;
          const std::vector<BarPrint> theirs = BarsOf(*b, role);
          const std::set<BarPrint> other(theirs.begin(), theirs.end());
          int bars = 0, shared = 0;
          for (const BarPrint& bar : BarsOf(*a, role)) {
            // Silent bars are no evidence of copying, so they count neither as bars nor as shared.
            if (bar.empty()) continue;
            ++bars;
            // A bar that recurs within the song counts each time it occurs, not once.
            shared += other.count(bar) > 0;
          }
          // This is the 30% limit in whole numbers: of 40 bars, 11 shared pass (110 < 120) and 12
          // fail. With no bars at all the check is 0 < 0, so a song lacking the role fails too.
          EXPECT_LT(shared * 10, bars * 3) << a->description.stem << " repeats " << shared << " of its " << bars << " "
                                            << songs::ToString(role) << " bars from " << b->description.stem;
        }
      }
    }
  }
}

// Leads that sing: a range of more than an octave, many pitches, and phrases that do not
// merely repeat one bar's rhythm.
TEST(Composer, LeadsHaveRangeAndRhythmicVariety) {
  for (const auto& [song, a] : ComposeCatalogue()) {
    SCOPED_TRACE(song.stem);
    std::set<int> pitches;
    std::vector<std::set<uint32_t>> rhythm(static_cast<size_t>(a.bars));
    for (const auto& part : a.parts) {
      if (part.role != songs::PartRole::Lead) continue;
      for (const auto& n : part.notes) {
        pitches.insert(n.key);
        rhythm[n.tick / songs::kTicksPerBar].insert(n.tick % songs::kTicksPerBar);
      }
    }
    // The range below dereferences both ends of the set, which is only valid when it holds
    // something.
    ASSERT_FALSE(pitches.empty());
    // The set is sorted, so its ends are the lowest and highest keys; 14 semitones are an octave
    // and a whole tone.
    EXPECT_GE(*pitches.rbegin() - *pitches.begin(), 14);
    EXPECT_GE(pitches.size(), 9u);
    std::set<std::set<uint32_t>> seen;
    int bars = 0, repeats = 0;
    for (const auto& r : rhythm) {
      if (r.empty()) continue;
      ++bars;
      // Only the first bar with a given rhythm inserts, so rhythms A A B A count two repeats. The
      // limit is below 75%: of 40 bars, 29 repeats pass and 30 fail.
      repeats += !seen.insert(r).second;
    }
    EXPECT_LT(repeats * 100, bars * 75) << repeats << " of " << bars << " lead bars repeat an earlier bar's rhythm";
  }
}

TEST(Composer, ChorusIsBusierThanIntro) {
  std::string error;
  auto a = songs::Composer::Compose(*songs::ParseSongDescription(songs_test::ShortSongJson("s", "house")).song, error);
  ASSERT_TRUE(a);
  // Returns notes per bar for the first section of the kind, over all parts. Dividing by the bars
  // is needed because the fixture's intro has 2 bars and its chorus 4.
  auto notesIn = [&](songs::SectionKind kind) {
    for (const auto& s : a->sections) {
      if (s.kind != kind) continue;
      uint32_t from = s.firstBar * songs::kTicksPerBar, to = (s.firstBar + s.bars) * songs::kTicksPerBar;
      double count = 0;
      for (const auto& p : a->parts)
        for (const auto& n : p.notes) count += n.tick >= from && n.tick < to;
      return count / s.bars;
    }
    // Written as a double because both returns must have the same type for the lambda's deduced
    // result.
    return 0.0;
  };
  EXPECT_GT(notesIn(songs::SectionKind::Chorus), 1.5 * notesIn(songs::SectionKind::Intro));
}

// Every style's vocabulary is well formed: patterns of whole bars in the step alphabet,
// programs and kits in General MIDI's range, progressions of chord degrees.
TEST(Styles, EveryPatternAndProgressionIsWellFormed) {
  auto pattern = [](const std::string& p, const std::string& alphabet) {
    if (p.size() != 16 && p.size() != 32) return false;
    return p.find_first_not_of(alphabet) == std::string::npos;
  };
  for (const std::string& name : songs::StyleNames()) {
    SCOPED_TRACE(name);
    const songs::Style& s = *songs::FindStyle(name);
    ASSERT_FALSE(s.drums.voices.empty());
    for (const auto& v : s.drums.voices) {
      EXPECT_FALSE(v.keys.empty());
      for (const auto& p : v.patterns) EXPECT_TRUE(pattern(p, "xo-.123456789")) << p;
    }
    for (const auto& f : s.drums.fills) EXPECT_TRUE(f.size() == 16 && f.find_first_not_of("s-chmlko.") == std::string::npos) << f;
    for (const auto* lines : {&s.bass.verse, &s.bass.chorus}) {
      ASSERT_FALSE(lines->empty());
      for (const auto& p : *lines) EXPECT_TRUE(pattern(p, "RO537bp-.123456789")) << p;
    }
    ASSERT_FALSE(s.harmony.comps.empty());
    for (const auto* layers : {&s.harmony.comps, &s.harmony.extras}) {
      for (const auto& layer : *layers) {
        EXPECT_FALSE(layer.programs.empty());
        for (uint8_t program : layer.programs) EXPECT_LT(program, 128);
        // Besides the alphabet, these patterns may not open with '-', a rule the drum and bass
        // patterns are not held to here.
        for (const auto& p : layer.patterns) EXPECT_TRUE(pattern(p, "xo-.123456789") && p[0] != '-') << p;
      }
    }
    for (const auto* pool : {&s.harmony.verse, &s.harmony.chorus, &s.harmony.bridge}) {
      ASSERT_FALSE(pool->empty());
      for (const auto& p : *pool) EXPECT_EQ(p.find_first_not_of("0123456 /"), std::string::npos) << p;
    }
    EXPECT_FALSE(s.lead.programs.empty());
    EXPECT_FALSE(s.lead.counterPrograms.empty());
    EXPECT_FALSE(s.form.orders.empty());
    for (const auto& order : s.form.orders) EXPECT_EQ(order.find_first_not_of("IVPCBDSO"), std::string::npos) << order;
  }
}

TEST(SongDescription, RejectsBrokenDescriptions) {
  const std::string good = songs_test::ShortSongJson("ok");
  ASSERT_TRUE(songs::ParseSongDescription(good).song);
  // The text to replace must occur in the fixture: otherwise find gives npos and replace throws,
  // so rewording the fixture's JSON breaks this test loudly instead of leaving a case unedited.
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
      with("[\"verse\", 4]", "[\"coda\", 4]"),
  };
  for (const auto& text : broken) {
    auto r = songs::ParseSongDescription(text);
    EXPECT_FALSE(r.song) << text;
    EXPECT_FALSE(r.error.empty());
  }
  // The same edit with another section name parses, which shows that "coda" was refused for its
  // name and not for the edit.
  EXPECT_TRUE(songs::ParseSongDescription(with("[\"verse\", 4]", "[\"breakdown\", 4]")).song);
  // An unknown style passes the parser; it is the composer that must refuse it and name it in the
  // error.
  EXPECT_FALSE(songs::ParseSongDescription(with("\"style\": \"pop\"", "\"style\": \"polka\"")).song == std::nullopt);
  std::string error;
  EXPECT_FALSE(songs::Composer::Compose(*songs::ParseSongDescription(with("\"style\": \"pop\"", "\"style\": \"polka\"")).song, error));
  EXPECT_NE(error.find("polka"), std::string::npos);
}

}  // namespace
