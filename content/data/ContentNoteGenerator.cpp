#include "content/data/ContentNoteGenerator.h"

#include "content/data/NoteGenerationError.h"
#include "content/synth/BinaryContentFile.h"
#include "engine/core/Log.h"

namespace Orbrook::Data {
namespace BC = Orbrook::Synth::BinaryContent;

Difficulty ContentNoteGenerator::GetSuitableDifficulty(std::uint8_t note) {
  for (size_t i = 0; i < kLowestNotes.size(); ++i) {
    if (note >= kLowestNotes[i] && note <= kHighestNotes[i]) return static_cast<Difficulty>(i);
  }
  return Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty,
                                         const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                                         const ErrorCallback& OnError) {
  if (source.empty()) {
    engine::Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
    if (OnError) OnError("MIDI file is empty");
    return;
  }
  BC::BinaryContentFile file(source);

  // Only the first tempo event counts (tracks in order, as they are not combined yet).
  for (const auto& track : file.tracks) {
    bool found = false;
    for (const BC::BinaryContentEvent* event : track.midiEvents) {
      if (event->midiMetaEvent == BC::BinaryContentHelper::MidiMetaEvent::Tempo &&
          event->midiChannelEvent == BC::BinaryContentHelper::MidiChannelEvent::None) {
        if (const std::uint32_t* mpqn = event->Parameters.GetUInt(0)) file.SetMicroSecondsPerQuarterNote(*mpqn);
        found = true;
        break;
      }
    }
    if (found) break;
  }

  // The division word is always taken as ticks per quarter note. Without any ticks every
  // time would be infinite or not a number, so such a file has no usable beat map.
  const std::int32_t ticksPerQuarter = file.MidiHeader().deltaTicksPerQuarterNote;
  if (ticksPerQuarter == 0) throw NoteGenerationError("MIDI file has 0 ticks per quarter note");
  const float secondsPerTick =
      static_cast<float>(static_cast<double>(file.MicroSecondsPerQuarterNote()) / 1000000.0) /
      static_cast<float>(ticksPerQuarter);

  const BC::BinaryContentTrack* combined = file.CombinedTrack();
  if (!combined) throw NoteGenerationError("MIDI file has fewer than two tracks");

  // The difficulty of every note number, looked up once instead of scanning the bands per note.
  std::array<bool, 256> wanted{};
  for (size_t note = 0; note < wanted.size(); ++note) {
    wanted[note] = GetSuitableDifficulty(static_cast<std::uint8_t>(note)) == difficulty;
  }
  std::array<std::vector<const BC::BinaryContentEvent*>, 256> open;  // by note number
  std::vector<NoteData> notes;
  notes.reserve(combined->notesPlayed / 2);
  for (const BC::BinaryContentEvent* event : combined->midiEvents) {
    if (event->midiMetaEvent != BC::BinaryContentHelper::MidiMetaEvent::None) continue;
    if (event->midiChannelEvent == BC::BinaryContentHelper::MidiChannelEvent::Note_On) {
      open[event->parameter1].push_back(event);
    } else if (event->midiChannelEvent == BC::BinaryContentHelper::MidiChannelEvent::Note_Off) {
      auto& stack = open[event->parameter1];
      if (stack.empty()) {
        throw NoteGenerationError(engine::Concat("Note off without an open note on (note ",
                                                 static_cast<int>(event->parameter1), ")"));
      }
      const std::uint64_t start = stack.back()->deltaTimeFromStart;
      stack.pop_back();
      if (!wanted[event->parameter1]) continue;
      const std::uint64_t ticks = event->deltaTimeFromStart - start;  // unsigned, as stored
      NoteData note;
      note.timeAppear = secondsPerTick * static_cast<float>(static_cast<double>(start));
      note.duration = ticks > kShortNoteTicks ? secondsPerTick * static_cast<float>(static_cast<double>(ticks)) : 0.0f;
      note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
      note.nodeID = event->parameter1;
      note.stringIndex = event->parameter1 % 12;
      note.noteOrder = static_cast<std::int32_t>(notes.size());
      notes.push_back(note);
    }
  }

  if (OnProgress) OnProgress(1.0f, notes);
  if (OnComplete) OnComplete(std::move(notes));
}

}  // namespace Orbrook::Data
