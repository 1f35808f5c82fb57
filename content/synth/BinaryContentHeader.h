#pragma once
// The values of a MIDI file's header chunk.
#include <cstdint>

#include "content/synth/BinaryContentHelper.h"

namespace Orbrook::Synth::BinaryContent {

class BinaryContentHeader {
 public:
  std::int32_t deltaTicksPerQuarterNote = 0;  // the low 15 bits of the division word
  BinaryContentHelper::MidiFormat MidiFormat = BinaryContentHelper::MidiFormat::SingleTrack;
  BinaryContentHelper::MidiTimeFormat TimeFormat = BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

  // Stores `format` when it is 0, 1 or 2; any other value leaves the format as it was.
  void setMidiFormat(std::uint16_t format) {
    if (format <= 2) MidiFormat = static_cast<BinaryContentHelper::MidiFormat>(format);
  }
};

}  // namespace Orbrook::Synth::BinaryContent
