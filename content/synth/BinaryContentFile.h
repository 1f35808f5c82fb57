#pragma once
// A song's beat-map MIDI data read into tracks of events, with the header values and, once
// combined, one merged track ordered by time. It is the game's own reader, not a general MIDI
// library: it accepts the part of the Standard MIDI File format the content tools write and
// keeps some deliberate differences the note lists depend on:
//  - the header length is ignored (the header body is always 6 bytes);
//  - a chunk other than "MTrk" fails the file instead of being skipped;
//  - running status applies after any status byte, meta and system-exclusive ones included;
//  - a meta event's length is one byte, and Tempo, End_of_Track and channel-prefix events
//    take a fixed number of data bytes whatever that length says;
//  - a system-exclusive event runs to the first 0xF7, its length field is not read;
//  - End_of_Track does not end the track; only the chunk length does.
// A data byte where a status byte is due before the track has had one fails the file, and
// every read is checked against the chunk: anything that runs past it fails the whole file.
// No times in seconds are computed here.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "content/synth/BinaryContentHeader.h"
#include "content/synth/BinaryContentStream.h"
#include "content/synth/BinaryContentTrack.h"

namespace Orbrook::Synth::BinaryContent {

class BinaryContentFile {
 public:
  // Reads the whole file. Raises BinaryContentLoadError ("Midi Failed to Load!", with the
  // reading error as its cause) on any failure; no partial file is ever handed out.
  explicit BinaryContentFile(std::span<const std::uint8_t> bytes);
  BinaryContentFile(const BinaryContentFile&) = delete;
  BinaryContentFile& operator=(const BinaryContentFile&) = delete;

  std::uint32_t BPM = 120;
  std::uint32_t MPQN = 500000;
  [[nodiscard]] std::uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
  // Stores v and the matching whole beats per minute (0 when v is 0).
  void SetMicroSecondsPerQuarterNote(std::uint32_t v) {
    MPQN = v;
    BPM = v == 0 ? 0 : 60000000u / v;
  }

  [[nodiscard]] const BinaryContentHeader& MidiHeader() const { return mheader; }

  std::vector<BinaryContentTrack> tracks;  // in file order, as many as the header announces

  // The merged track; combines the tracks first when that has not happened yet. nullptr for
  // a file of fewer than two tracks, which never gets one.
  [[nodiscard]] BinaryContentTrack* CombinedTrack();
  // Builds the combined track from the tracks (at most once is meaningful: it rewrites the
  // events' sampleTime in place). Does nothing for fewer than two tracks.
  void CombineTracks();

  // The reader proper: replaces the header and tracks with those read from `stream`, and
  // discards any combined track. Raises BinaryContentReadError; on failure the header and
  // tracks stay as they were.
  void loadStream(BinaryContentStream& stream);

  // Reads the variable-length quantity at data[currentIndex] (at most 4 bytes); numOfBytes
  // receives the number of bytes it took. Raises BinaryContentReadError when it runs past the
  // end of data or a fourth byte still continues.
  static std::uint32_t ReadDeltaTime(std::span<const std::uint8_t> data, size_t currentIndex,
                                     std::uint16_t& numOfBytes);
  [[nodiscard]] static std::uint8_t GetChannel(std::uint8_t statusbyte) { return statusbyte & 0x0F; }

  // The events of the given kinds: from the combined track when there is one and the original
  // tracks are not required, else from the tracks in order.
  [[nodiscard]] std::vector<BinaryContentEvent*> getAllMidiEventsofType(
      BinaryContentHelper::MidiChannelEvent eventChannelType, BinaryContentHelper::MidiMetaEvent eventMetaType,
      bool isRequireOriginal) const;

 private:
  class TrackBuilder;  // the reader's sink: turns the decoded bytes into event records

  BinaryContentHeader mheader;
  std::unique_ptr<BinaryContentTrack> combinedTrack;
};

}  // namespace Orbrook::Synth::BinaryContent
