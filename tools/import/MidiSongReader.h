#pragma once
// Reads a player's Standard MIDI File (format 0 or 1, any tempo map, pulses per quarter or
// SMPTE time) into an arrangement the song builder can render and chart: every note in
// seconds put back on one tempo (the file's first) at 480 ticks per quarter, held longer
// while the sustain pedal is down; one part per General MIDI program (drums on channel 10),
// each given the role its sound plays: bass programs bass, synth pads pads, drums drums, the
// busiest high single line the lead, another the counter melody, the rest chords. Pitch
// bends and later controller changes are not kept. Unknown chunks are skipped; anything that
// runs past its chunk fails the file with a reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/songs/Arrangement.h"

namespace song_import {

class MidiSongReader {
 public:
  // The longest file we read: a song's MIDI is a few hundred kilobytes at most.
  static constexpr size_t kMaxBytes = 16u << 20;
  // Every note past this many is dropped (a song has a few thousand).
  static constexpr size_t kMaxNotes = 200000;

  [[nodiscard]] static std::optional<songs::Arrangement> Read(std::span<const std::uint8_t> bytes, std::string& error);
  // The arrangement's length in seconds: its last note's end.
  [[nodiscard]] static double LastNoteEnd(const songs::Arrangement& song);
};

}  // namespace song_import
