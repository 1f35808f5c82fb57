/*
 * Checks that the MIDI reader turns raw bytes into tracks of events, or throws a load error that
 * names its cause. Inputs are built in memory: On, Off and Tempo give events, Track and File wrap
 * them in chunks, and Cat joins byte runs. Parsing happens in the constructor, so a test builds
 * the object and then inspects its header, tracks or combined track. The combined track shares its
 * events with the tracks it merges and changes their sampleTime, so it matters whether a track is
 * read before or after CombinedTrack is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/synth/BinaryContentFile.h"
#include "content/synth/BinaryContentLoadError.h"
#include "tests/unit/content/MidiBytes.h"

namespace {
using namespace Orbrook::Synth::BinaryContent;
using namespace content_test;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

// The cause of the load failure, or "" when the file reads.
std::string LoadFailure(const Bytes& bytes) {
  try {
    // The constructor does the parsing, so reaching the next line means the bytes were accepted.
    BinaryContentFile file(bytes);
    return "";
  } catch (const BinaryContentLoadError& error) {
    EXPECT_STREQ(error.what(), "Midi Failed to Load!");
    return error.Cause();
  }
}

// The division word 0x81E0 has its top bit set, which selects frames per second; the other 15 bits
// give 0x1E0 = 480. With that bit clear, as in 96, the word counts ticks per beat.
TEST(BinaryContentFile, ReadsHeaderValues) {
  BinaryContentFile fps(Cat({Header(3, 0, 0x8000 | 0x1E0)}));
  EXPECT_EQ(fps.MidiHeader().MidiFormat, BinaryContentHelper::MidiFormat::SingleTrack);  // 3 is not a format
  EXPECT_EQ(fps.MidiHeader().TimeFormat, BinaryContentHelper::MidiTimeFormat::FamesPerSecond);
  EXPECT_EQ(fps.MidiHeader().deltaTicksPerQuarterNote, 0x1E0);
  EXPECT_TRUE(fps.tracks.empty());

  BinaryContentFile multi(Cat({Header(2, 0, 96)}));
  EXPECT_EQ(multi.MidiHeader().MidiFormat, BinaryContentHelper::MidiFormat::MultiSong);
  EXPECT_EQ(multi.MidiHeader().TimeFormat, BinaryContentHelper::MidiTimeFormat::TicksPerBeat);
  // No tempo event was read, so the defaults hold: 60,000,000 / 500,000 = 120 beats per minute.
  EXPECT_EQ(multi.BPM, 120u);
  EXPECT_EQ(multi.MPQN, 500000u);
}

// In the length 8 row the track chunk is looked for right after the six header bytes, so the two
// extra zeros are taken for a chunk type and fail. The count 0x8001 is read as a signed 16-bit
// number, -32767, hence the negative count.
TEST(BinaryContentFile, RejectsBrokenFiles) {
  const Bytes note = On(0, 72);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* cause;
  } cases[] = {
      {"wrong identifier", Cat({{'R', 'I', 'F', 'F'}, U32(6), U16(1), U16(0), U16(480)}), "Not a valid midi file!"},
      {"empty input", {}, "Not a valid midi file!"},
      {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "Unexpected end of file"},
      {"header length 8 with two extra bytes", Cat({Header(1, 1, 480, 8), {0, 0}, Track(note)}), "Invalid track!"},
      {"other chunk type", Cat({Header(1, 1, 480), {'M', 'T', 'x', 'x'}, U32(0)}), "Invalid track!"},
      {"negative track count", Header(1, 0x8001, 480), "Negative track count"},
      {"more tracks announced than present", Cat({Header(1, 2, 480), Track(note)}), "Track chunk missing at the end of the file"},
      {"chunk length past the end", Cat({Header(1, 1, 480), {'M', 'T', 'r', 'k'}, U32(100), note}),
       "Track chunk runs past the end of the file"},
      {"huge chunk length", Cat({Header(1, 1, 480), {'M', 'T', 'r', 'k'}, U32(0xFFFFFFFF)}),
       "Track chunk runs past the end of the file"},
      {"five-byte delta time", File({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 72, 100}}), "Invalid Var Int"},
      {"delta time at the chunk's end", File({{0x81}}), "Delta time runs past the end of its track chunk"},
      {"data byte before any status", File({{0x00, 0x48, 0x64}}), "Data byte without a status byte"},
      {"note without its velocity", File({{0x00, 0x90, 72}}), "Event runs past the end of its track chunk"},
      {"status byte without data", File({{0x00, 0xC0}}), "Event runs past the end of its track chunk"},
      {"sysex without F7", File({{0x00, 0xF0, 0x05, 0x7E, 0x7F}}), "Event runs past the end of its track chunk"},
      {"text longer than the chunk", File({{0x00, 0xFF, 0x03, 0x10, 'a', 'b'}}), "Event runs past the end of its track chunk"},
      {"unknown meta longer than the chunk", File({{0x00, 0xFF, 0x21, 0x05, 0x00}}), "Event runs past the end of its track chunk"},
      {"tempo with two data bytes", File({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1}}), "Event runs past the end of its track chunk"},
      {"meta without its length", File({{0x00, 0xFF, 0x2F}}), "Event runs past the end of its track chunk"},
  };
  // A file that loads by mistake gives "", which matches none of the causes, so its row fails too.
  for (const Case& c : cases) EXPECT_EQ(LoadFailure(c.bytes), c.cause) << c.what;
}

TEST(BinaryContentFile, ReadsDeltaTimesUpToFourBytes) {
  std::uint16_t size = 0;
  const Bytes longest{0xFF, 0xFF, 0xFF, 0x7F};
  // A byte carries seven bits, and a set high bit means another byte follows. Four bytes hold 28
  // bits, at most 268,435,455.
  EXPECT_EQ(BinaryContentFile::ReadDeltaTime(longest, 0, size), (1u << 28) - 1);
  EXPECT_EQ(size, 4);
  const Bytes offset{0x00, 0x83, 0x60};
  // Reading starts at index 1: 0x83 gives 3 << 7 = 384 and 0x60 adds 96, so two bytes make 480.
  EXPECT_EQ(BinaryContentFile::ReadDeltaTime(offset, 1, size), 480u);
  EXPECT_EQ(size, 2);

  BinaryContentFile file(File({Cat({{0xFF, 0xFF, 0xFF, 0x7F, 0x90, 72, 100}, Off(480, 72)})}));
  const auto& events = file.tracks.at(0).midiEvents;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->deltaTime, (1u << 28) - 1);
  EXPECT_EQ(events[1]->sampleTime, 480u);
  EXPECT_EQ(events[1]->deltaTimeFromStart, (1ull << 28) - 1 + 480);
  EXPECT_EQ(file.tracks[0].totalTime, (1ull << 28) - 1 + 480);
}

TEST(BinaryContentFile, ReadsChannelEventsWithRunningStatus) {
  // Note-on on channel 3, then two running-status notes (the second has velocity 0).
  BinaryContentFile file(File({{0x00, 0x93, 72, 100, 0x10, 74, 90, 0x10, 72, 0x00, 0x00, 0xE3, 0x00, 0x40,
                                0x00, 0xB3, 7, 127, 0x00, 0xA3, 72, 5, 0x00, 0xD3, 9}}));
  const auto& track = file.tracks.at(0);
  // Five status bytes give seven events, because the second and third notes reuse 0x93.
  ASSERT_EQ(track.midiEvents.size(), 7u);
  const auto& e = track.midiEvents;
  EXPECT_EQ(e[0]->midiChannelEvent, Channel::Note_On);
  EXPECT_EQ(e[1]->midiChannelEvent, Channel::Note_On);
  EXPECT_EQ(e[1]->channel, 3);
  EXPECT_EQ(e[1]->parameter1, 74);
  EXPECT_EQ(e[1]->parameter2, 90);
  EXPECT_EQ(e[2]->midiChannelEvent, Channel::Note_Off);  // velocity 0
  EXPECT_EQ(e[2]->channel, 3);
  // For a note, slot 0 holds the channel, slot 1 the note number and slot 2 the velocity.
  EXPECT_EQ(*e[2]->Parameters.GetByte(0), 3);
  EXPECT_EQ(*e[2]->Parameters.GetByte(1), 72);
  EXPECT_EQ(*e[2]->Parameters.GetByte(2), 0);
  // The velocity-0 note counts as played although it is reported as Note_Off.
  EXPECT_EQ(track.notesPlayed, 3u);
  EXPECT_EQ(e[3]->midiChannelEvent, Channel::Pitch_Bend);
  EXPECT_DOUBLE_EQ(*e[3]->Parameters.GetDouble(1), 0.0);  // 0x40 << 7 is the centre
  EXPECT_EQ(e[4]->midiChannelEvent, Channel::Controller);
  EXPECT_EQ(e[4]->parameter2, 127);
  EXPECT_EQ(e[5]->midiChannelEvent, Channel::Note_Aftertouch);
  EXPECT_EQ(e[5]->parameter2, 5);
  EXPECT_EQ(e[6]->midiChannelEvent, Channel::Channel_Aftertouch);
  EXPECT_EQ(e[6]->parameter1, 9);
  EXPECT_TRUE(e[6]->isChannelEvent());

  // The data bytes form a 14-bit number, low byte first, mapped as (value - 8192) / 8192. So 0
  // gives -1.0, and 0x7F 0x7F = 16383 gives 8191 / 8192, just short of 1.0.
  BinaryContentFile bends(File({{0x00, 0xE0, 0x00, 0x00, 0x00, 0xE0, 0x7F, 0x7F}}));
  EXPECT_DOUBLE_EQ(*bends.tracks[0].midiEvents[0]->Parameters.GetDouble(1), -1.0);
  EXPECT_DOUBLE_EQ(*bends.tracks[0].midiEvents[1]->Parameters.GetDouble(1), 8191 * 0.0001220703125);
}

TEST(BinaryContentFile, CollectsPrograms) {
  BinaryContentFile plain(File({On(0, 72)}));
  // Both lists hold program 0 even when the track has no program change.
  EXPECT_EQ(plain.tracks[0].programs, (Bytes{0}));
  EXPECT_EQ(plain.tracks[0].drumPrograms, (Bytes{0}));

  BinaryContentFile file(File({{0x00, 0xC0, 5, 0x00, 0xC1, 0, 0x00, 0xC9, 3, 0x00, 0xC2, 5, 0x00, 0xC0, 7, 0x00, 0xC9, 3}}));
  // Channel 9 feeds drumPrograms, the other channels here feed programs. Repeats are dropped: the
  // 0 on channel 1, the second 5 and the second drum 3 add nothing.
  EXPECT_EQ(file.tracks[0].programs, (Bytes{0, 5, 7}));
  EXPECT_EQ(file.tracks[0].drumPrograms, (Bytes{0, 3}));
  EXPECT_EQ(file.tracks[0].midiEvents[0]->midiChannelEvent, Channel::Program_Change);
  EXPECT_EQ(*file.tracks[0].midiEvents[0]->Parameters.GetByte(1), 5);
}

// The events lie end to end, so taking one byte too many or too few shifts what follows. The
// checks by index therefore test the skipped lengths as well as the values.
TEST(BinaryContentFile, ReadsMetaEvents) {
  BinaryContentFile file(File({Cat({
      {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},             // tempo 500000
      {0x00, 0xFF, 0x00, 0x02, 0x00, 0x01},                   // sequence number, skipped whole
      {0x00, 0xFF, 0x21, 0x01, 0x00},                         // unknown meta type, skipped whole
      {0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd'},           // track name
      {0x00, 0xFF, 0x05, 0x03, 'l', 'a', 0xFF},               // lyric with a byte that is not UTF-8
      {0x00, 0xFF, 0x58, 0x06, 4, 2, 24, 8, 9, 9},            // time signature, 4 bytes kept
      {0x00, 0xFF, 0x7F, 0x02, 0x41, 0x42},                   // sequencer specific
      {0x00, 0xFF, 0x20, 0x05, 0x02},                         // channel prefix: one byte taken
      {0x00, 0xFF, 0x2F, 0x05},                               // end of track: no data taken
      On(10, 72),                                             // still read after end of track
      {0x00, 0xF0, 0x7E, 0x7F, 0xF7},                         // sysex up to F7
      {0x00, 0xF7},                                           // F7 alone ends at once
      Off(5, 72),
  })}));
  const auto& e = file.tracks.at(0).midiEvents;
  ASSERT_EQ(e.size(), 13u);
  EXPECT_EQ(e[0]->midiMetaEvent, Meta::Tempo);
  EXPECT_EQ(*e[0]->Parameters.GetUInt(0), 500000u);
  // Slot 4 matches the event's length byte, 0x03.
  EXPECT_EQ(*e[0]->Parameters.GetByte(4), 3);
  EXPECT_FALSE(e[0]->isChannelEvent());
  EXPECT_EQ(e[1]->midiMetaEvent, Meta::Sequence_Number);
  EXPECT_EQ(e[2]->midiMetaEvent, Meta::None);
  EXPECT_EQ(e[2]->midiChannelEvent, Channel::None);
  EXPECT_EQ(e[3]->midiMetaEvent, Meta::Sequence_Or_Track_Name);
  EXPECT_EQ(*e[3]->Parameters.GetText(1), "Lead");
  EXPECT_EQ(e[3]->parameter1, 4);
  EXPECT_EQ(file.tracks[0].trackName, "Lead");
  // The byte 0xFF cannot occur in UTF-8, so it becomes U+FFFD, encoded as EF BF BD.
  EXPECT_EQ(file.tracks[0].lyricText, "la\xEF\xBF\xBD");
  EXPECT_FALSE(file.tracks[0].markerText.has_value());
  EXPECT_EQ(e[5]->midiMetaEvent, Meta::Time_Signature);
  EXPECT_EQ(*e[5]->Parameters.GetByte(3), 8);
  // The length byte says 6, but slots 0 to 3 take 4, 2, 24 and 8. The two spare 9s must still be
  // skipped, or the first would be read as the next event's delta.
  EXPECT_TRUE(e[5]->Parameters.IsEmpty(4));
  EXPECT_EQ(e[6]->Parameters.At(0), BinaryContentValue(Bytes{0x41, 0x42}));
  // The length byte says 5, yet one data byte is taken. Skipping five would swallow the whole end
  // of track event after it.
  EXPECT_EQ(*e[7]->Parameters.GetByte(1), 0x02);
  EXPECT_EQ(e[8]->midiMetaEvent, Meta::End_of_Track);
  // With End_of_Track taking no data, its length byte 0x05 is followed by the note's delta.
  EXPECT_EQ(e[9]->midiChannelEvent, Channel::Note_On);
  EXPECT_EQ(e[9]->deltaTime, 10u);
  EXPECT_EQ(e[10]->midiChannelEvent, Channel::None);
  EXPECT_EQ(e[10]->midiMetaEvent, Meta::None);
  EXPECT_EQ(e[11]->midiMetaEvent, Meta::None);
  EXPECT_EQ(e[12]->midiChannelEvent, Channel::Note_Off);
  EXPECT_EQ(e[12]->deltaTimeFromStart, 15u);
}

// Track 0 has a tempo and program 4 at tick 0 and note 72 on at 480; track 1 has drum program 2 at
// 0, then 72 off and 74 on at 480. Ties go to the lower track index, and events of one track keep
// their order.
TEST(BinaryContentFile, CombinesTracksByTimeThenTrackOrder) {
  const Bytes first = Cat({Tempo(0, 500000), {0x00, 0xC0, 4}, On(480, 72)});
  const Bytes second = Cat({{0x00, 0xC9, 2}, Off(480, 72), On(0, 74)});
  BinaryContentFile file(File({first, second}));
  const BinaryContentTrack* combined = file.CombinedTrack();
  ASSERT_NE(combined, nullptr);
  ASSERT_EQ(combined->midiEvents.size(), 6u);
  const auto& e = combined->midiEvents;
  EXPECT_EQ(e[0]->midiMetaEvent, Meta::Tempo);
  EXPECT_EQ(e[1]->midiChannelEvent, Channel::Program_Change);
  EXPECT_EQ(e[2]->midiChannelEvent, Channel::Program_Change);
  EXPECT_EQ(e[3]->midiChannelEvent, Channel::Note_On);  // track 0 first at tick 480
  EXPECT_EQ(e[4]->midiChannelEvent, Channel::Note_Off);
  EXPECT_EQ(e[5]->parameter1, 74);
  EXPECT_EQ(e[3]->sampleTime, 480u);
  // After merging, sampleTime is the distance from the previous combined event. The note-off
  // shares its tick with the note-on before it, so its value is 0.
  EXPECT_EQ(e[4]->sampleTime, 0u);
  EXPECT_EQ(combined->totalTime, 480u);
  EXPECT_EQ(combined->notesPlayed, 2u);
  EXPECT_EQ(combined->programs, (Bytes{0, 4}));
  EXPECT_EQ(combined->drumPrograms, (Bytes{0, 2}));
  EXPECT_FALSE(combined->trackName.has_value());
  // The tracks see the same events: the combined time deltas show through.
  EXPECT_EQ(file.tracks[1].midiEvents[1], e[4]);
  // deltaTime still holds the 480 read from the file, so a track's own timing survives the merge.
  EXPECT_EQ(file.tracks[1].midiEvents[1]->deltaTime, 480u);
  // A second call returns the same object, so pointers taken from the first stay usable.
  EXPECT_EQ(file.CombinedTrack(), combined);

  BinaryContentFile swapped(File({second, first}));
  const auto& s = swapped.CombinedTrack()->midiEvents;
  EXPECT_EQ(s[3]->midiChannelEvent, Channel::Note_Off);  // now track 0 at tick 480
  EXPECT_EQ(s[5]->midiChannelEvent, Channel::Note_On);
  EXPECT_EQ(s[5]->parameter1, 72);
}

TEST(BinaryContentFile, MergesManyTracksInStableTimeOrder) {
  // Tracks of 1 to 9 tracks with small deltas (many ties, zeros included): the combined order
  // must be the stable sort by absolute tick of the tracks laid end to end. The note number
  // names the track and the velocity the event's place in it.
  std::uint32_t seed = 7;
  // The fixed seed repeats the same tracks on each run. The uint32_t product wraps modulo 2^32,
  // which is well defined, and the shift drops the low bits, whose pattern repeats soonest.
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  for (int trackCount = 1; trackCount <= 9; ++trackCount) {
    // The header announces trackCount, so that many chunks must follow, empty ones included, or
    // the load fails.
    Bytes file = Header(1, static_cast<std::uint16_t>(trackCount), 480);
    struct Expected {
      std::uint64_t tick;
      std::uint8_t track, index;
    };
    std::vector<Expected> expected;
    for (int t = 0; t < trackCount; ++t) {
      Bytes events;
      std::uint64_t tick = 0;
      // A length of 0 to 39 allows empty tracks and keeps the velocity i + 1 between 1 and 39. A
      // velocity of 0 would turn the note-on into a Note_Off.
      const std::uint32_t length = next(40);
      for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint32_t delta = next(4) == 0 ? 0 : next(12);
        tick += delta;
        events = Cat({events, On(delta, static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(i + 1))});
        expected.push_back({tick, static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(i + 1)});
      }
      file = Cat({file, Track(events)});
    }
    // The list was filled track by track, so a stable sort leaves equal ticks in track order.
    // std::sort promises no order for ties and could make a correct merge fail.
    std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) { return a.tick < b.tick; });
    BinaryContentFile read(file);
    const BinaryContentTrack* combined = read.CombinedTrack();
    if (trackCount < 2) {
      EXPECT_EQ(combined, nullptr);
      continue;
    }
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->midiEvents.size(), expected.size()) << trackCount;
    std::uint64_t tick = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const BinaryContentEvent* e = combined->midiEvents[i];
      // The running sum of sampleTime must rebuild the absolute tick, which checks the merged
      // deltas along with the order.
      tick += e->sampleTime;
      ASSERT_EQ(e->parameter1, expected[i].track) << trackCount << " tracks, event " << i;
      ASSERT_EQ(e->parameter2, expected[i].index) << trackCount << " tracks, event " << i;
      ASSERT_EQ(tick, expected[i].tick);
    }
    // After the sort the last entry has the largest tick; with no events at all the total is 0.
    EXPECT_EQ(combined->totalTime, expected.empty() ? 0 : expected.back().tick);
  }
}

// A null result is the normal answer for zero or one track, so callers must test the pointer
// before using it.
TEST(BinaryContentFile, FewerThanTwoTracksHaveNoCombinedTrack) {
  BinaryContentFile one(File({On(0, 72)}));
  EXPECT_EQ(one.CombinedTrack(), nullptr);
  BinaryContentFile none(Header(0, 0, 480));
  EXPECT_EQ(none.CombinedTrack(), nullptr);
}

TEST(BinaryContentFile, FindsEventsOfAKind) {
  BinaryContentFile file(File({Cat({Tempo(0, 400000), On(10, 72)}), Cat({Tempo(5, 300000)})}));
  auto tempos = file.getAllMidiEventsofType(Channel::None, Meta::Tempo, false);
  ASSERT_EQ(tempos.size(), 2u);
  EXPECT_EQ(*tempos[0]->Parameters.GetUInt(0), 400000u);
  (void)file.CombinedTrack();
  // Building the combined track must not make its shared events count twice in a search.
  EXPECT_EQ(file.getAllMidiEventsofType(Channel::Note_On, Meta::None, false).size(), 1u);
  file.SetMicroSecondsPerQuarterNote(250000);
  EXPECT_EQ(file.BPM, 240u);
  // 60,000,000 / 250,000 gave 240 above; a tempo of 0 has no quotient and must give 0.
  file.SetMicroSecondsPerQuarterNote(0);
  EXPECT_EQ(file.BPM, 0u);
}

}  // namespace
