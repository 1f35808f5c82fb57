#pragma once
// One event of a song content file's MIDI data: its timing, its kind and its data values.
#include <cstdint>

#include "content/synth/BinaryContentHelper.h"
#include "content/synth/BinaryContentParameters.h"

namespace Orbrook::Synth::BinaryContent {

class BinaryContentEvent {
 public:
  // After reading, the delta time in ticks; once the tracks are combined, the delta from the
  // previous event of the combined track.
  std::uint32_t sampleTime = 0;
  std::uint32_t deltaTime = 0;            // as read; never changed
  std::uint64_t deltaTimeFromStart = 0;   // absolute tick within the event's own track
  BinaryContentHelper::MidiMetaEvent midiMetaEvent = BinaryContentHelper::MidiMetaEvent::None;
  BinaryContentHelper::MidiChannelEvent midiChannelEvent = BinaryContentHelper::MidiChannelEvent::None;
  std::uint8_t parameter1 = 0;
  std::uint8_t parameter2 = 0;
  std::uint8_t channel = 0;
  BinaryContentParameters Parameters;

  // True for every event that is not a meta event (system-exclusive events included).
  [[nodiscard]] bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }
};

}  // namespace Orbrook::Synth::BinaryContent
