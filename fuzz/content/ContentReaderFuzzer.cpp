// Feeds arbitrary bytes to the MIDI reader and walks everything it hands out.
#include <cstddef>
#include <cstdint>
#include <span>

#include "content/synth/BinaryContentFile.h"
#include "content/synth/BinaryContentLoadError.h"
#include "fuzz/support/FuzzSupport.h"

namespace BC = Orbrook::Synth::BinaryContent;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  try {
    BC::BinaryContentFile file(std::span<const std::uint8_t>(data, size));
    // Adding up the fields forces each to be read, so a bad pointer or length can show itself; the
    // total is not checked.
    std::uint64_t sum = 0;
    for (const auto& track : file.tracks) {
      for (const BC::BinaryContentEvent* event : track.midiEvents) {
        sum += event->deltaTimeFromStart + event->parameter1;
        // Goes through all kSlots slots, whatever the kind of event.
        for (size_t slot = 0; slot < BC::BinaryContentParameters::kSlots; ++slot) {
          sum += event->Parameters.At(slot).index();
        }
      }
      sum += track.programs.size() + (track.trackName ? track.trackName->size() : 0);
    }
    const auto tempos = file.getAllMidiEventsofType(BC::BinaryContentHelper::MidiChannelEvent::None,
                                                    BC::BinaryContentHelper::MidiMetaEvent::Tempo, false);
    // Without a combined track the two checks below do not apply.
    if (const BC::BinaryContentTrack* combined = file.CombinedTrack()) {
      std::uint64_t ticks = 0;
      for (const BC::BinaryContentEvent* event : combined->midiEvents) ticks += event->sampleTime;
      // The combined events' steps must add up to the track's length: steps of 0, 10 and 5 need a
      // totalTime of 15.
      if (ticks != combined->totalTime) __builtin_trap();
      size_t events = 0;
      for (const auto& track : file.tracks) events += track.midiEvents.size();
      // Combining may neither lose nor double an event: tracks of 3 and 4 events must give 7.
      if (events != combined->midiEvents.size()) __builtin_trap();
    }
    (void)sum;
    (void)tempos;
  } catch (const BC::BinaryContentLoadError&) {
  }
  return 0;
}
