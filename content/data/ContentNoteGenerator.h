#pragma once
// Turns a song's plain MIDI bytes into the beat map of one difficulty. A content file holds
// all five difficulties, each in its own band of note numbers; every note-on is paired with
// the next note-off of the same number (last opened first), and the notes of the asked band
// are timed in seconds with the file's first tempo. The list comes out in the order of the
// notes' ends: a held note that spans shorter ones comes after them.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/data/Difficulty.h"
#include "content/data/NoteData.h"

namespace Orbrook::Data {

class ContentNoteGenerator {
 public:
  using ProgressCallback = std::function<void(float progress, const std::vector<NoteData>& notes)>;
  using CompleteCallback = std::function<void(std::vector<NoteData> notes)>;
  using ErrorCallback = std::function<void(const std::string& message)>;

  // The note-number bands (inclusive), indexed by difficulty.
  static constexpr std::array<std::uint8_t, 5> kLowestNotes = {60, 72, 84, 96, 120};
  static constexpr std::array<std::uint8_t, 5> kHighestNotes = {64, 76, 88, 102, 124};
  // A note longer than this many ticks is a held note (whatever the file's resolution).
  static constexpr std::uint64_t kShortNoteTicks = 86;

  virtual ~ContentNoteGenerator() = default;

  // The first difficulty whose band holds `note`; a note in no band counts as Easy.
  [[nodiscard]] static Difficulty GetSuitableDifficulty(std::uint8_t note);

  // Runs to completion before returning. Empty `source`: logs a warning and calls only
  // OnError("MIDI file is empty"). A file that does not read (BinaryContentLoadError), has
  // fewer than two tracks, has no ticks per quarter note or closes a note that is not open
  // raises NoteGenerationError / BinaryContentLoadError and calls nothing. Otherwise calls
  // OnProgress(1, notes) and OnComplete(notes). Every callback is optional.
  virtual void GenerateNotes(std::span<const std::uint8_t> source, Difficulty difficulty,
                             const ProgressCallback& OnProgress = {}, const CompleteCallback& OnComplete = {},
                             const ErrorCallback& OnError = {});
};

}  // namespace Orbrook::Data
