/*
 * Checks what the MIDI reader makes of a good file and of damaged ones. The good file comes from
 * ShortMidi, whose onset list is the reference for the times read back. The damaged ones are
 * pieces of it or tiny files spelled out byte by byte.
 */
#include "tools/import/MidiSongReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/unit/tools/import/ImportFixtures.h"

namespace {

TEST(MidiSongReader, PutsATempoMapOnOneTempoAndGivesPartsTheirRoles) {
  std::vector<double> onsets;
  const import_test::Bytes midi = import_test::ShortMidi(&onsets);
  std::string error;
  const std::optional<songs::Arrangement> song = song_import::MidiSongReader::Read(midi, error);
  ASSERT_TRUE(song) << error;
  // The first tempo is kept for the whole song, so later notes must move to other ticks to keep
  // their seconds: 38.88 s was tick 31200 and becomes 31104 at 0.6 s per 480 ticks.
  EXPECT_EQ(song->microsPerQuarter, 600000u);
  std::vector<double> starts;
  std::map<songs::PartRole, int> roles;
  for (const songs::Part& p : song->parts) {
    ++roles[p.role];
    for (const songs::Note& n : p.notes) {
      // ShortMidi lists no bass onsets, so counting the bass would break the size comparison.
      if (p.role != songs::PartRole::Bass) starts.push_back(song->TickToSeconds(n.tick));
    }
  }
  EXPECT_EQ(roles[songs::PartRole::Lead], 1);
  EXPECT_EQ(roles[songs::PartRole::Bass], 1);
  EXPECT_EQ(roles[songs::PartRole::Drums], 1);
  std::sort(starts.begin(), starts.end());
  ASSERT_EQ(starts.size(), onsets.size());
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], onsets[i], 0.001) << i;
}

TEST(MidiSongReader, RefusesDamagedFiles) {
  const import_test::Bytes midi = import_test::ShortMidi(nullptr);
  // `says` is a part of the expected message, so a file refused for another reason fails the test.
  struct Case {
    const char* what;
    import_test::Bytes bytes;
    const char* says;
  } cases[] = {
      {"cut", import_test::Bytes(midi.begin(), midi.begin() + static_cast<long>(midi.size() / 2)), "cut short"},
      {"no header", import_test::Bytes(midi.begin() + 4, midi.end()), "not a MIDI file"},
      {"no notes", import_test::Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0},
       "holds no notes"},
      {"runaway meta", import_test::Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x01, 0x7F},
       "runs past its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(song_import::MidiSongReader::Read(c.bytes, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
