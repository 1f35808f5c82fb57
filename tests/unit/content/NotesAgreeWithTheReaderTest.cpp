// The note generator keeps only what a beat map needs while it decodes; this checks it
// against the plain way: the full reader's combined track, walked with a map of stacks.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/data/ContentNoteGenerator.h"
#include "content/data/NoteGenerationError.h"
#include "content/synth/BinaryContentFile.h"
#include "content/synth/BinaryContentLoadError.h"
#include "tests/unit/content/RandomMidi.h"

namespace {
using namespace Orbrook::Data;
using namespace content_test;
namespace BC = Orbrook::Synth::BinaryContent;
using ChannelKind = BC::BinaryContentHelper::MidiChannelEvent;
using MetaKind = BC::BinaryContentHelper::MidiMetaEvent;

// The notes, or the failure ("read: <cause>" or "generate").
struct Result {
  std::vector<NoteData> notes;
  std::string failure;
  // Compares both members, so two read failures agree only when their causes are the same text.
  bool operator==(const Result&) const = default;
};

// Rebuilds the expected result in one walk over the combined track. Any failure returns an empty
// note list, even when notes were already collected, so partial results never enter the
// comparison.
Result FromTheReader(const Bytes& midi, Difficulty difficulty) {
  std::optional<BC::BinaryContentFile> file;
  try {
    file.emplace(midi);
  } catch (const BC::BinaryContentLoadError& error) {
    return {{}, "read: " + error.Cause()};
  }
  // Half a second per quarter note is the MIDI default and holds when the file has no tempo event.
  // Otherwise the first tempo found counts for the whole song, and later changes are ignored.
  std::uint32_t mpqn = 500000;
  const auto tempos = file->getAllMidiEventsofType(ChannelKind::None, MetaKind::Tempo, false);
  if (!tempos.empty()) mpqn = *tempos.front()->Parameters.GetUInt(0);
  const std::int32_t ticksPerQuarter = file->MidiHeader().deltaTicksPerQuarterNote;
  if (ticksPerQuarter == 0 || file->tracks.size() < 2) return {{}, "generate"};
  // Results are compared with ==, so the order of the casts and divisions matters: another
  // rounding could change the last bit of a time. With 500000 and 480 ticks this is about 0.00104
  // s per tick.
  const float secondsPerTick = static_cast<float>(mpqn / 1000000.0) / static_cast<float>(ticksPerQuarter);

  // Keyed by note number alone, so a note-off closes the latest open note of that number, whatever
  // its channel or track.
  std::map<std::uint8_t, std::vector<const BC::BinaryContentEvent*>> open;
  Result result;
  for (const BC::BinaryContentEvent* event : file->CombinedTrack()->midiEvents) {
    if (event->midiMetaEvent != MetaKind::None) continue;
    if (event->midiChannelEvent == ChannelKind::Note_On) {
      open[event->parameter1].push_back(event);
    } else if (event->midiChannelEvent == ChannelKind::Note_Off) {
      auto stack = open.find(event->parameter1);
      if (stack == open.end() || stack->second.empty()) return {{}, "generate"};
      const std::uint64_t start = stack->second.back()->deltaTimeFromStart;
      const std::uint64_t ticks = event->deltaTimeFromStart - start;
      // Popped before the difficulty is looked at: notes of other difficulties must pair up too,
      // and an unmatched note-off fails the file for every difficulty.
      stack->second.pop_back();
      if (ContentNoteGenerator::GetSuitableDifficulty(event->parameter1) != difficulty) continue;
      NoteData note;
      note.timeAppear = secondsPerTick * static_cast<float>(static_cast<double>(start));
      // The limit is in ticks, whatever the tempo: 86 ticks give duration 0 and a Single, 87 give
      // a Multi of about 0.09 s at the default tempo and 480 ticks.
      note.duration = ticks > 86 ? secondsPerTick * static_cast<float>(static_cast<double>(ticks)) : 0.0f;
      note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
      note.nodeID = event->parameter1;
      note.stringIndex = event->parameter1 % 12;
      // Numbered in the order the notes close, not start. A note that is never closed gets no
      // entry.
      note.noteOrder = static_cast<std::int32_t>(result.notes.size());
      result.notes.push_back(note);
    }
  }
  return result;
}

Result FromTheGenerator(const Bytes& midi, Difficulty difficulty) {
  Result result;
  try {
    ContentNoteGenerator().GenerateNotes(midi, difficulty, {}, [&](std::vector<NoteData> notes) { result.notes = std::move(notes); });
  } catch (const BC::BinaryContentLoadError& error) {
    return {{}, "read: " + error.Cause()};
  } catch (const NoteGenerationError&) {
    return {{}, "generate"};
  }
  return result;
}

// The seed alone decides both the file and the difficulty, so the seed printed on a mismatch is
// enough to repeat the case.
TEST(NotesAgreeWithTheReader, OnRandomFiles) {
  int generated = 0;
  for (std::uint32_t seed = 0; seed < 4000; ++seed) {
    const Bytes midi = RandomMidi(seed);
    const auto difficulty = static_cast<Difficulty>(seed % 5);
    const Result expected = FromTheReader(midi, difficulty);
    ASSERT_EQ(FromTheGenerator(midi, difficulty), expected) << "seed " << seed;
    generated += expected.failure.empty() && !expected.notes.empty();
  }
  EXPECT_GT(generated, 100);  // the files are not all failures or empty lists
}

}  // namespace
