/*
 * Checks how MIDI bytes become game notes: note-ons are paired with note-offs, ticks are turned
 * into seconds, and the notes of the requested difficulty are kept. Generate runs the generator
 * once and records what its three callbacks receive, while Song puts a tempo track in front of the
 * note track. Results arrive through the callbacks; broken or unusable MIDI data throws instead,
 * and empty input goes to the error callback.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/data/ContentNoteGenerator.h"
#include "content/data/NoteGenerationError.h"
#include "content/synth/BinaryContentLoadError.h"
#include "tests/unit/content/MidiBytes.h"

namespace {
using namespace Orbrook::Data;
using namespace content_test;

// An unset notes means the callback did not run, which differs from a run that delivered an empty
// list.
struct Outcome {
  std::optional<std::vector<NoteData>> notes;
  std::optional<std::string> error;
  int progressCalls = 0;
};

// Exceptions are not caught here, so a throw from the generator fails the calling test.
Outcome Generate(const Bytes& midi, Difficulty difficulty = Difficulty::Easy) {
  Outcome out;
  ContentNoteGenerator generator;
  generator.GenerateNotes(
      midi, difficulty,
      [&](float progress, const std::vector<NoteData>&) {
        EXPECT_EQ(progress, 1.0f);
        ++out.progressCalls;
      },
      [&](std::vector<NoteData> notes) { out.notes = std::move(notes); },
      [&](const std::string& message) { out.error = message; });
  return out;
}

// A two-track file: a tempo track and the given note track.
Bytes Song(const Bytes& notes, std::uint16_t division = 480, const Bytes& tempoTrack = Tempo(0, 500000)) {
  // The separate tempo track also keeps the file at two tracks; a file with one track makes the
  // generator throw.
  return File({Cat({tempoTrack, EndOfTrack()}), notes}, division);
}

TEST(ContentNoteGenerator, TimesNotesWithTheFirstTempo) {
  const auto out = Generate(Song(Cat({On(960, 72), Off(87, 72), On(0, 73), Off(86, 73)})));
  ASSERT_TRUE(out.notes);
  ASSERT_EQ(out.notes->size(), 2u);
  const NoteData& held = (*out.notes)[0];
  EXPECT_FLOAT_EQ(held.timeAppear, 1.0f);
  // One tick lasts 0.5 / 480 s, so 87 ticks are about 0.0906 s. The comparison is exact, so the
  // order of the float operations matters.
  EXPECT_EQ(held.duration, 0.5f / 480 * 87);
  EXPECT_EQ(held.type, NoteDataType::Multi);
  EXPECT_EQ(held.nodeID, 72);
  // The string index is the note number modulo 12: 72 gives 0 and 73 gives 1.
  EXPECT_EQ(held.stringIndex, 0);
  EXPECT_EQ(held.noteOrder, 0);
  const NoteData& tap = (*out.notes)[1];
  EXPECT_EQ(tap.duration, 0.0f);  // exactly 86 ticks is short
  EXPECT_EQ(tap.type, NoteDataType::Single);
  EXPECT_EQ(tap.stringIndex, 1);
  EXPECT_EQ(tap.noteOrder, 1);
  EXPECT_FALSE(tap.isSlash || tap.isShake || tap.numberNoteID);
  EXPECT_EQ(out.progressCalls, 1);
  EXPECT_FALSE(out.error);
}

TEST(ContentNoteGenerator, UsesOnlyTheFirstTempoEvent) {
  const Bytes tempos = Cat({Tempo(0, 500000), Tempo(0, 250000)});
  // Both tempos sit at tick 0. Using the second would halve the times to 0.25 s.
  const auto out = Generate(Song(Cat({On(480, 72), Off(480, 72)}), 480, tempos));
  ASSERT_TRUE(out.notes);
  EXPECT_FLOAT_EQ((*out.notes)[0].timeAppear, 0.5f);
  EXPECT_FLOAT_EQ((*out.notes)[0].duration, 0.5f);

  const auto fast = Generate(Song(Cat({On(480, 72), Off(480, 72)}), 480, Tempo(0, 250000)));
  EXPECT_FLOAT_EQ((*fast.notes)[0].timeAppear, 0.25f);

  const auto zero = Generate(Song(Cat({On(480, 72), Off(480, 72)}), 480, Tempo(0, 0)));
  EXPECT_EQ((*zero.notes)[0].timeAppear, 0.0f);
  EXPECT_EQ((*zero.notes)[0].duration, 0.0f);
  // The note spans 480 ticks, well over the limit of 86, but with a tempo of 0 its duration is 0
  // and it counts as Single.
  EXPECT_EQ((*zero.notes)[0].type, NoteDataType::Single);

  // No tempo at all: 120 beats per minute.
  const auto none = Generate(File({EndOfTrack(), Cat({On(480, 72), Off(10, 72)})}, 480));
  EXPECT_FLOAT_EQ((*none.notes)[0].timeAppear, 0.5f);
}

TEST(ContentNoteGenerator, SortsNotesIntoBands) {
  struct Case {
    std::uint8_t note;
    Difficulty difficulty;
  } cases[] = {{60, Difficulty::SuperEasy}, {64, Difficulty::SuperEasy}, {65, Difficulty::Easy},
               {72, Difficulty::Easy},      {76, Difficulty::Easy},      {77, Difficulty::Easy},
               {84, Difficulty::Normal},    {102, Difficulty::Advanced}, {119, Difficulty::Easy},
               {120, Difficulty::SuperHard}, {124, Difficulty::SuperHard}, {0, Difficulty::Easy},
               {255, Difficulty::Easy}};
  for (const Case& c : cases) {
    // The cast prints the note as a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(c.note), c.difficulty) << int(c.note);
  }

  Bytes notes;
  for (std::uint8_t n : {60, 72, 76, 77, 84, 100, 119, 122}) notes = Cat({notes, On(10, n), Off(10, n)});
  const auto easy = Generate(Song(notes), Difficulty::Easy);
  std::vector<int> ids;
  for (const NoteData& note : *easy.notes) ids.push_back(note.nodeID);
  // 119 is kept with the Easy notes because GetSuitableDifficulty gives Easy for it, as it does
  // for 0 and 255.
  EXPECT_EQ(ids, (std::vector<int>{72, 76, 77, 119}));
  const auto advanced = Generate(Song(notes), Difficulty::Advanced);
  ASSERT_EQ(advanced.notes->size(), 1u);
  EXPECT_EQ((*advanced.notes)[0].stringIndex, 4);  // 100 % 12
  // The order counts kept notes: 100 is the sixth note in the file but the first in the result.
  EXPECT_EQ((*advanced.notes)[0].noteOrder, 0);
}

TEST(ContentNoteGenerator, PairsNotesLastOpenedFirstAndOrdersByEnd) {
  // Two note-ons of 74 at 0 and 100, note-offs at 200 and 300.
  const auto nested = Generate(Song(Cat({On(0, 74), On(100, 74), Off(100, 74), Off(100, 74)})));
  // The note-off at 200 closes the note opened at 100, and the one at 300 closes the note opened
  // at 0. That gives lengths of 100 and 300 ticks, listed by end time.
  ASSERT_EQ(nested.notes->size(), 2u);
  EXPECT_FLOAT_EQ((*nested.notes)[0].timeAppear, 100 * 0.5f / 480);
  EXPECT_FLOAT_EQ((*nested.notes)[0].duration, 100 * 0.5f / 480);
  EXPECT_EQ((*nested.notes)[1].timeAppear, 0.0f);
  EXPECT_FLOAT_EQ((*nested.notes)[1].duration, 300 * 0.5f / 480);

  // A held note 0..1920 spanning a short one 480..600: the short one ends first.
  const auto held = Generate(Song(Cat({On(0, 72), On(480, 73), Off(120, 73), Off(1320, 72)})));
  ASSERT_EQ(held.notes->size(), 2u);
  EXPECT_EQ((*held.notes)[0].nodeID, 73);
  EXPECT_EQ((*held.notes)[0].noteOrder, 0);
  EXPECT_EQ((*held.notes)[1].nodeID, 72);
  EXPECT_EQ((*held.notes)[1].type, NoteDataType::Multi);

  // Pairing goes by note number across tracks and channels; notes of other bands still close
  // their own note-ons, and a note-on never closed gives nothing.
  const auto across = Generate(File({Cat({On(0, 72, 100, 1), On(0, 60), On(0, 75)}),
                                     Cat({Off(240, 72, 5), Off(0, 60)})}));
  // Note 72 is the one result: 60 belongs to SuperEasy and 75 has no note-off. Its 240 ticks at
  // the default tempo last 240 * 0.5 / 480 = 0.25 s.
  ASSERT_EQ(across.notes->size(), 1u);
  EXPECT_FLOAT_EQ((*across.notes)[0].duration, 0.25f);
}

// The generator must throw before it reports anything, so that a caller does not receive part of a
// result or a progress call for a song that failed.
TEST(ContentNoteGenerator, FailsWithoutCallingBack) {
  struct Case {
    const char* what;
    Bytes midi;
  } cases[] = {
      {"one track", File({Cat({On(0, 72), Off(10, 72)})})},
      {"note-off without note-on", Song(Cat({Off(10, 72)}))},
      {"note-off after its note closed", Song(Cat({On(0, 72), Off(10, 72), Off(10, 72)}))},
      {"zero ticks per quarter note", Song(Cat({On(0, 72), Off(10, 72)}), 0)},
  };
  for (const Case& c : cases) {
    // A fresh Outcome and generator for each row keep one case from affecting the next.
    Outcome out;
    ContentNoteGenerator generator;
    EXPECT_THROW(generator.GenerateNotes(
                     c.midi, Difficulty::Easy, [&](float, const std::vector<NoteData>&) { ++out.progressCalls; },
                     [&](std::vector<NoteData> notes) { out.notes = notes; },
                     [&](const std::string& message) { out.error = message; }),
                 NoteGenerationError)
        << c.what;
    EXPECT_FALSE(out.notes || out.error || out.progressCalls) << c.what;
  }
  ContentNoteGenerator generator;
  // A file that cannot be parsed surfaces as the reader's own error type, so callers have to
  // handle it besides NoteGenerationError.
  EXPECT_THROW(generator.GenerateNotes(Bytes{'M', 'T', 'h', 'd'}, Difficulty::Easy),
               Orbrook::Synth::BinaryContent::BinaryContentLoadError);
}

// Empty input does not throw, unlike the broken files above. Without an error callback the call
// returns silently, so a caller that omits it gets no sign of the failure.
TEST(ContentNoteGenerator, EmptyInputOnlyReportsTheError) {
  const auto out = Generate({});
  EXPECT_EQ(out.error, "MIDI file is empty");
  EXPECT_FALSE(out.notes);
  EXPECT_EQ(out.progressCalls, 0);
  ContentNoteGenerator generator;
  EXPECT_NO_THROW(generator.GenerateNotes({}, Difficulty::Easy));  // callbacks are optional
}

// Two tracks without notes are a valid song: the notes callback still runs, with an empty list.
TEST(ContentNoteGenerator, SongWithoutNotesGivesAnEmptyList) {
  const auto out = Generate(Song(EndOfTrack()));
  ASSERT_TRUE(out.notes);
  EXPECT_TRUE(out.notes->empty());
}

}  // namespace
