#pragma once
// One track of a MIDI file, or the combined track that merges all of them. A read track owns
// its events; the combined track only points at the tracks' events (nothing is copied), so it
// must not outlive the file that made it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/synth/BinaryContentEvent.h"

namespace Orbrook::Synth::BinaryContent {

class BinaryContentFile;

class BinaryContentTrack {
 public:
  BinaryContentTrack() = default;
  BinaryContentTrack(BinaryContentTrack&&) noexcept = default;
  BinaryContentTrack& operator=(BinaryContentTrack&&) noexcept;
  // Hands its buffers to the reader's recycler for the next song.
  ~BinaryContentTrack();
  BinaryContentTrack(const BinaryContentTrack&) = delete;
  BinaryContentTrack& operator=(const BinaryContentTrack&) = delete;

  std::uint32_t notesPlayed = 0;  // events read with a note-on status, velocity 0 included
  std::uint64_t totalTime = 0;    // the sum of the events' sampleTime as they were appended
  std::vector<std::uint8_t> programs{0};      // distinct programs off channel 9, first seen first
  std::vector<std::uint8_t> drumPrograms{0};  // the same for channel 9
  std::vector<BinaryContentEvent*> midiEvents;  // in file order (combined: in time order)
  std::optional<std::string> trackName;
  std::optional<std::string> lyricText;
  std::optional<std::string> markerText;

 private:
  friend class BinaryContentFile;
  std::vector<BinaryContentEvent> ownedEvents_;  // empty for the combined track
};

}  // namespace Orbrook::Synth::BinaryContent
