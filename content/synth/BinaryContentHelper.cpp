/*
 * Gives the printable names of the event, format and time-format kinds. The event kinds index a
 * table by their stored number, the other two are compared directly, and a number outside the
 * known ones still yields a valid string.
 */
#include "content/synth/BinaryContentHelper.h"

#include <array>
#include <cstddef>

namespace Orbrook::Synth::BinaryContent {

const char* ToString(BinaryContentHelper::MidiChannelEvent kind) {
  // The order must follow the enumerator numbers: Pitch_Bend is 7 and reads names[7]. A new kind
  // needs its name at the same position.
  static constexpr std::array<const char*, 9> names = {
      "None", "Note_On", "Note_Off", "Note_Aftertouch", "Controller",
      "Program_Change", "Channel_Aftertouch", "Pitch_Bend", "Unknown"};
  const auto index = static_cast<std::size_t>(kind);
  return index < names.size() ? names[index] : "Unknown";
}

const char* ToString(BinaryContentHelper::MidiMetaEvent kind) {
  static constexpr std::array<const char*, 17> names = {
      "None", "Sequence_Number", "Text_Event", "Copyright_Notice", "Sequence_Or_Track_Name",
      "Instrument_Name", "Lyric_Text", "Marker_Text", "Cue_Point",
      "Midi_Channel_Prefix_Assignment", "End_of_Track", "Tempo", "Smpte_Offset",
      "Time_Signature", "Key_Signature", "Sequencer_Specific_Event", "Unknown"};
  const auto index = static_cast<std::size_t>(kind);
  return index < names.size() ? names[index] : "Unknown";
}

const char* ToString(BinaryContentHelper::MidiFormat format) {
  switch (format) {
    case BinaryContentHelper::MidiFormat::SingleTrack: return "SingleTrack";
    case BinaryContentHelper::MidiFormat::MultiTrack: return "MultiTrack";
    case BinaryContentHelper::MidiFormat::MultiSong: return "MultiSong";
  }
  // Reached only by a number that matches no enumerator, which a cast can produce.
  return "SingleTrack";
}

const char* ToString(BinaryContentHelper::MidiTimeFormat format) {
  return format == BinaryContentHelper::MidiTimeFormat::FamesPerSecond ? "FamesPerSecond" : "TicksPerBeat";
}

}  // namespace Orbrook::Synth::BinaryContent
