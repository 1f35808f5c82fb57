#pragma once
// Writes Standard MIDI Files (format 1, 480 ticks per quarter) from timed events. Every
// event carries its own status byte (no running status) and texts stay short, so any reader
// of the format, strict or lenient, reads the files the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songs/Arrangement.h"

namespace songs {

class MidiTrackBuilder {
 public:
  void Name(const std::string& text);
  void Tempo(uint32_t tick, uint32_t microsPerQuarter);
  void TimeSignature(uint32_t tick, uint8_t numerator, uint8_t denominatorPower);
  void Controller(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value);
  void Program(uint32_t tick, uint8_t channel, uint8_t program);
  void NoteOn(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity);
  void NoteOff(uint32_t tick, uint8_t channel, uint8_t key);
  // The chunk's bytes ("MTrk", length, events, end of track).
  [[nodiscard]] std::vector<uint8_t> Finish() const;

 private:
  struct Event {
    uint32_t tick;
    int order;  // at one tick: meta first, then note-offs, set-up events, note-ons
    uint32_t sequence;
    std::vector<uint8_t> bytes;
  };
  void Add(uint32_t tick, int order, std::vector<uint8_t> bytes);
  std::vector<Event> events_;
};

// The whole file: header then the tracks in order.
[[nodiscard]] std::vector<uint8_t> WriteMidiFile(const std::vector<std::vector<uint8_t>>& trackChunks);

// The arrangement as a playable General MIDI file: a tempo track and one track per part.
[[nodiscard]] std::vector<uint8_t> WriteArrangementMidi(const Arrangement& song, const std::string& title);

}  // namespace songs
